/*
 * Fills the HUD's text meshes and switches hearts off as lives go. Lives and the run's numbers go
 * through showCount, which compares before it writes; a coin just taken and the shields are set
 * outright.
 */
#include "run_interface/hud_readouts.h"

#include <charconv>
#include <cstddef>
#include <string>

#include "shared/number_text.h"

namespace qm {

void HudReadouts::showLives(int lives) const { showCount(*pieces_.lives, "", lives); }

void HudReadouts::hideLostHearts(int lives) const {
  const Ref<GameObject>& second = *pieces_.secondHeart;
  const Ref<GameObject>& third = *pieces_.thirdHeart;
  if (lives == 2) {
    if (third) third->setActive(false);
  } else if (lives == 1) {
    if (third) third->setActive(false);
    if (second) second->setActive(false);
  }
}

void HudReadouts::showRun(float distance, int coins, int kills) const {
  showCount(*pieces_.distance, " Distance : ", static_cast<long long>(distance));
  showCount(*pieces_.coins, "Coins : ", coins);
  showCount(*pieces_.kills, "Kills : ", kills);
}

void HudReadouts::showCoinTaken(int coins) const {
  if (const Ref<TextMesh>& text = *pieces_.coins) text->setText("Coins : " + intText(coins));
}

void HudReadouts::showShields(int shields) const {
  if (const Ref<TextMesh>& text = *pieces_.shields) text->setText(" " + intText(shields));
}

void HudReadouts::showCount(const Ref<TextMesh>& text, std::string_view prefix, long long value) {
  if (!text) return;
  // The lowest 64-bit value takes 20 characters with its sign, so to_chars has room for every
  // value.
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::string_view number(digits, static_cast<std::size_t>(end - digits));
  const std::string& shown = text->text();
  // The length test is needed: with "Coins : 15" shown and 5 to show, prefix and ending both
  // match, but 10 characters are not 9.
  if (shown.size() == prefix.size() + number.size() && shown.starts_with(prefix) &&
      shown.ends_with(number))
    return;
  std::string fresh;
  fresh.reserve(prefix.size() + number.size());
  fresh.append(prefix).append(number);
  text->setText(std::move(fresh));
}

}  // namespace qm
