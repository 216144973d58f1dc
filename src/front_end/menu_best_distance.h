#pragma once
// The main menu's best-distance read-out: hidden until a run has set a best distance, then
// "Best : N" with the stored "bestDistance". Read once, when the menu starts (a best changes only
// in a run, which is another scene).
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/text_mesh.h"

namespace qm {

class MenuBestDistance : public Behaviour {
  QM_CLASS(MenuBestDistance)
 public:
  static constexpr std::string_view kPrefix = "Best : ";

  Ref<GameObject> bestDistanceObj;  // shown or hidden as a whole (the text and its backing)
  Ref<TextMesh> bestDistanceText;

  void start() override;

  static void describe(ClassBuilder<MenuBestDistance>& c);
};

}  // namespace qm
