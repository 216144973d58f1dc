/*
 * Starts one counted drop if the object is drawn and under its limit; a refusal changes nothing.
 */
#include "run/fall_out_of_view.h"

#include "platform/tween/tween.h"
#include "run/in_view.h"

namespace qm {

bool stepFallWhileInView(GameObject& object, int& drops, int maxDrops, glm::vec3 step,
                         const TweenOptions& options) {
  if (!isInView(object) || drops >= maxDrops) return false;
  ++drops;
  Tween::moveBy(object, step, options);
  return true;
}

}  // namespace qm
