#pragma once
// The tweening library as game code calls it: each function starts one tween on the running
// engine and returns its id (empty when the object is not active). Positions are in world units,
// angles in degrees (Euler, applied Z, X, Y), times in seconds of the game clock unless
// `realTime`. Defaults: 1 s, easeOutExpo, no loop, world space. See TweenOptions for the rest.
//
//   Tween::moveTo(player, player.transform().position() + glm::vec3(1, -2, 0),
//                 {.duration = 0.2f, .onComplete = "playerFalling"});
//   Tween::rotateAdd(shield, {0, 0, -360}, {.duration = 0.5f, .loop = LoopType::loop});
//   Tween::valueTo(owner, 20, 0, {.duration = 20, .easing = Ease::linear,
//                                 .onUpdate = "ChangeTextValue", .onComplete = "timerDone"});
//
// Rules: a tween's start values are taken when its delay is over. A new tween of the same kind
// (the same function; colorTo and fadeTo count as one) on the same object takes over from the
// one running when it begins; value tweens never take over. A tween stops, without its
// completion, when its object is removed or deactivated.
#include <glm/glm.hpp>
#include <string_view>

#include "platform/tween/tween_options.h"
#include "platform/tween/tween_system.h"

namespace qm {

class Tween {
 public:
  // To a position: world, or local with space Self.
  static TweenId moveTo(GameObject& object, glm::vec3 position, const TweenOptions& options = {});
  // To where it is plus `offset` (world axes, or its own with space Self), fixed at the start.
  static TweenId moveBy(GameObject& object, glm::vec3 offset, const TweenOptions& options = {});
  // Adds `offset` over the tween on top of any other motion of the object (world axes, or its own
  // with space Self); with loop it keeps adding.
  static TweenId moveAdd(GameObject& object, glm::vec3 offset, const TweenOptions& options = {});

  // The local scale: to a scale, multiplied by `factor`, or with `amount` added.
  static TweenId scaleTo(GameObject& object, glm::vec3 scale, const TweenOptions& options = {});
  static TweenId scaleBy(GameObject& object, glm::vec3 factor, const TweenOptions& options = {});
  static TweenId scaleAdd(GameObject& object, glm::vec3 amount, const TweenOptions& options = {});

  // To Euler angles (world, or local with space Self), each angle the short way round.
  static TweenId rotateTo(GameObject& object, glm::vec3 degrees, const TweenOptions& options = {});
  // Euler angles from where they are to where they are plus `degrees`, the long way if asked.
  static TweenId rotateBy(GameObject& object, glm::vec3 degrees, const TweenOptions& options = {});
  // Turns by `degrees` about the world axes (or its own with space Self) on top of any other
  // turning; (0, 0, -360) with loop spins for good.
  static TweenId rotateAdd(GameObject& object, glm::vec3 degrees, const TweenOptions& options = {});

  // A knock of `amount` that rings out and comes back exactly to where the object rests, always
  // on the punch curve. A punch taking over from another keeps the same rest.
  static TweenId punchPosition(GameObject& object, glm::vec3 amount,
                               const TweenOptions& options = {});
  static TweenId punchScale(GameObject& object, glm::vec3 amount, const TweenOptions& options = {});
  static TweenId punchRotation(GameObject& object, glm::vec3 degrees,
                               const TweenOptions& options = {});
  // Random offsets up to `amount` that die away linearly and end exactly at the rest.
  static TweenId shakePosition(GameObject& object, glm::vec3 amount,
                               const TweenOptions& options = {});
  static TweenId shakeRotation(GameObject& object, glm::vec3 degrees,
                               const TweenOptions& options = {});

  // The colour (r, g, b, a in 0..1) of the object's renderer (its own material copy) and of its
  // text mesh; fadeTo changes only the alpha.
  static TweenId colorTo(GameObject& object, glm::vec4 color, const TweenOptions& options = {});
  static TweenId fadeTo(GameObject& object, float alpha, const TweenOptions& options = {});

  // A plain number from `from` to `to`, handed to options.onUpdate (run on `owner`, or on
  // onUpdateTarget) at every step, the last one exactly `to`. Belongs to `owner`.
  static TweenId valueTo(GameObject& owner, float from, float to, const TweenOptions& options);

  static void stop(TweenId id);
  // Every tween on the object, or those of it with this name.
  static void stop(GameObject& object, std::string_view name = {});
  static void stopByName(std::string_view name);
  static bool isRunning(TweenId id);
  static int count(const GameObject& object);
};

}  // namespace qm
