#pragma once
// The last stage of a death fall, shared by the dead player and the shielded-kill enemy: the
// object keeps dropping in fixed steps while any camera draws it, so that it leaves whatever view
// it is seen in, yet the fall is bounded for a camera that sees far.
#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/tween/tween_options.h"

namespace qm {

// Starts the next step: a move of `step` with `options` (whose completion asks for the step
// after), counted in `drops`. Starts nothing and returns false once the object is out of view
// or has already dropped `maxDrops` times: the fall is over.
bool stepFallWhileInView(GameObject& object, int& drops, int maxDrops, glm::vec3 step,
                         const TweenOptions& options);

}  // namespace qm
