#include "front_end/total_coins.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "front_end/progress_keys.h"
#include "platform/engine/engine.h"
#include "shared/number_text.h"

namespace qm {

namespace {

// coins - amount, stopping at the ends of the 32-bit range (taking INT_MIN adds 2^31).
int minus(int coins, int amount) {
  // The difference of two ints always fits in 64 bits, so the clamp sees the true result: INT_MIN
  // minus 1 stays INT_MIN.
  return static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{coins} - std::int64_t{amount}, INT_MIN, INT_MAX));
}

}  // namespace

void TotalCoins::describe(ClassBuilder<TotalCoins>& c) {
  c.staticField("Static", &TotalCoins::Static);
  c.field("TotalCoinstext", &TotalCoins::TotalCoinstext).setRequired(true);
  c.op("UpdateCoins", &TotalCoins::UpdateCoins);
  c.op("AddCoins", &TotalCoins::AddCoins);
  c.op("SubtractCoins", &TotalCoins::SubtractCoins);
}

void TotalCoins::start() {
  UpdateCoins();
  Static = this;
}

void TotalCoins::UpdateCoins() {
  TextMesh* text = TotalCoinstext.get();
  if (!text) return;  // the scene is at fault; the coins themselves are safe in the store
  text->setText(":" + intText(getCoinCount()));
}

void TotalCoins::AddCoins(int AddingCoins) {
  PlayerPrefs::Update([AddingCoins](PrefsEdit& prefs) {
    addCoins(prefs, AddingCoins);
    return true;
  });
  UpdateCoins();
}

void TotalCoins::SubtractCoins(int SubtractingCoins) {
  PlayerPrefs::Update([SubtractingCoins](PrefsEdit& prefs) {
    prefs.setInt(progress::kTotalCoins,
                 minus(prefs.getInt(progress::kTotalCoins, progress::kAbsent), SubtractingCoins));
    return true;
  });
  UpdateCoins();
}

void TotalCoins::addCoins(PrefsEdit& prefs, int amount) {
  prefs.setInt(
      progress::kTotalCoins,
      progress::saturatingAdd(prefs.getInt(progress::kTotalCoins, progress::kAbsent), amount));
}

// A wallet of 100 pays a price of 100 and is left with 0. With 99 it returns false before writing
// anything, so the caller must check the result before granting the item.
bool TotalCoins::takeCoins(PrefsEdit& prefs, int price) {
  int coins = prefs.getInt(progress::kTotalCoins, progress::kAbsent);
  if (coins < price) return false;
  prefs.setInt(progress::kTotalCoins, minus(coins, price));
  return true;
}

int TotalCoins::getCoinCount() const {
  return PlayerPrefs::GetInt(progress::kTotalCoins, progress::kAbsent);
}

}  // namespace qm
