#pragma once
// The HUD's numbers: the run's distance, coins and kills, the lives left with their hearts, and
// the stored shields. The run's numbers are shown every frame, so a text is rewritten only when
// its number changed: building " Distance : N" anew every frame would allocate every frame once
// it no longer fits a string's inline buffer. The texts and hearts are the controller's scene
// fields, read where they stand at each call.
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/text_mesh.h"

namespace qm {

class HudReadouts {
 public:
  struct Pieces {
    const Ref<TextMesh>* distance;
    const Ref<TextMesh>* coins;
    const Ref<TextMesh>* kills;
    const Ref<TextMesh>* lives;
    const Ref<TextMesh>* shields;
    // The second and third hearts; the first stays as long as the run does.
    const Ref<GameObject>* secondHeart;
    const Ref<GameObject>* thirdHeart;
  };

  explicit HudReadouts(const Pieces& pieces) : pieces_(pieces) {}

  void showLives(int lives) const;
  // The hearts above `lives` (counted from 3 down) are hidden.
  void hideLostHearts(int lives) const;
  void showRun(float distance, int coins, int kills) const;
  // A coin was just taken: the count is written at once.
  void showCoinTaken(int coins) const;
  void showShields(int shields) const;

  // Writes `prefix` then `value` in decimal on `text`, unless it shows exactly that already.
  static void showCount(const Ref<TextMesh>& text, std::string_view prefix, long long value);

 private:
  Pieces pieces_;
};

}  // namespace qm
