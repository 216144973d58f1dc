#pragma once
// The coin wallet of the front end: shows the stored "TotalCoins" as ":N" in its text mesh and
// changes it for the store. The stored value is the only copy; every change is written at once,
// read and written in one transaction so that another running copy's coins are never lost.
// One per menu scene, reached through `Static` once its start step has run.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/prefs/prefs_edit.h"
#include "platform/render/text_mesh.h"
#include "shared/singleton.h"

namespace qm {

class TotalCoins : public Behaviour {
  QM_CLASS(TotalCoins)
 public:
  static inline Singleton<TotalCoins> Static;

  Ref<TextMesh> TotalCoinstext;  // the wallet's read-out, set in the scene

  // Refreshes the text, then publishes this wallet in `Static`.
  void start() override;

  // The text becomes ":" and the stored coins in plain decimal (":0", ":1250", ":-5").
  void UpdateCoins();
  // Stores coins + amount (any sign; the sum stops at the ends of the 32-bit range) and
  // refreshes the text.
  void AddCoins(int AddingCoins);
  // Stores coins - amount and refreshes the text. No balance check: callers compare first.
  void SubtractCoins(int SubtractingCoins);
  // The stored coins (0 when absent).
  int getCoinCount() const;

  // The same changes as steps of a larger change (PlayerPrefs::Update), such as a purchase that
  // writes the item and takes its price in one transaction. takeCoins takes `price` only when
  // the wallet holds at least that much, and says whether it did.
  static void addCoins(PrefsEdit& prefs, int amount);
  static bool takeCoins(PrefsEdit& prefs, int price);

  static void describe(ClassBuilder<TotalCoins>& c);
};

}  // namespace qm
