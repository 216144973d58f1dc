#pragma once
// The store's shelf labels, beside PurchaseItems on the store panel: under each item's name a
// line of what it does at the stored level and what the next level gives, each buy button
// tinted down while the wallet cannot pay for it, and a MAX cover over a buy button whose level
// is at the top. It only shows: the purchase rules stay PurchaseItems' own, so a tinted or
// covered button still answers a tap exactly as before. Refreshed at the start and after every
// release of the primary button (when a purchase can have happened).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/text_mesh.h"

namespace qm {

class PurchaseItems;

class StoreItemStatus : public Behaviour {
  QM_CLASS(StoreItemStatus)
 public:
  // Per item, in the order shield, magnet, gun 2 to gun 5 ammunition: the line of what it does,
  // and the MAX cover of its buy button (none for the shield, which has no top).
  std::vector<Ref<TextMesh>> itemTexts;
  std::vector<Ref<GameObject>> maxedCovers;
  // The colour a buy button is drawn in while it cannot be bought.
  glm::vec4 cannotBuyTint{0.55f, 0.55f, 0.55f, 0.85f};

  void start() override;
  void lateUpdate() override;

  // Shows every item as the wallet and the stored levels stand now.
  void refresh();

  // What the item at `index` (order above) does at a stored `level` (absent: 0); `top` says the
  // store sells no further level.
  static std::string whatItDoes(int index, int level, bool top);
  // The store sells no further level of the item at `index` at a stored `level`.
  static bool atTop(int index, int level);

  static void describe(ClassBuilder<StoreItemStatus>& c);

 private:
  PurchaseItems* store();
};

}  // namespace qm
