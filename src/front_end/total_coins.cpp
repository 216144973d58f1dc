#include "front_end/total_coins.h"

#include "front_end/progress_keys.h"
#include "platform/core/engine.h"
#include "shared/number_text.h"

namespace qm {

void TotalCoins::describe(ClassBuilder<TotalCoins>& c) {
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
  PlayerPrefs::SetInt(progress::kTotalCoins, progress::wrappingAdd(getCoinCount(), AddingCoins));
  UpdateCoins();
}

void TotalCoins::SubtractCoins(int SubtractingCoins) {
  // Negating in unsigned arithmetic keeps INT_MIN well defined.
  int negated = static_cast<int>(0u - static_cast<unsigned>(SubtractingCoins));
  PlayerPrefs::SetInt(progress::kTotalCoins, progress::wrappingAdd(getCoinCount(), negated));
  UpdateCoins();
}

int TotalCoins::getCoinCount() const {
  return PlayerPrefs::GetInt(progress::kTotalCoins, progress::kAbsent);
}

}  // namespace qm
