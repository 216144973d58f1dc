#pragma once
// Reduces a screen size to a small whole-number ratio (1920 x 1080 -> 16 : 9) so that layouts can
// be chosen by the screen's shape. The reduction is approximate on purpose: it takes the smallest
// multiplier i for which width / height * i is a whole number to two decimal places, so 854 x 480
// gives 137 : 77 rather than its exact 427 : 240, and 16 : 10 screens give 8 : 5.
#include <glm/vec2.hpp>

namespace qm {

class AspectRatio {
 public:
  AspectRatio() = delete;

  // Width and height in pixels. Returns (first term, multiplier), both whole numbers held as
  // reals; portrait sizes give a first term smaller than the second (1600 x 2560 -> (5, 8)).
  // Guards: a width or height of 0 or less, or a real that is not finite, returns (0, 0) and logs
  // nothing. The search gives up at a multiplier of 100000 and returns the whole number nearest
  // to width / height * 100000 with 100000; no finite positive size needs that many steps.
  static glm::vec2 GetAspectRatio(int x, int y);
  static glm::vec2 GetAspectRatio(glm::vec2 xy);

  // As above; with debug true one log line follows the search:
  // "Aspect ratio is 16:9 (Resolution: 1920x1080)" (the first term unrounded, in shortest form).
  static glm::vec2 GetAspectRatio(int x, int y, bool debug);
  static glm::vec2 GetAspectRatio(glm::vec2 xy, bool debug);
};

}  // namespace qm
