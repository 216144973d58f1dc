#pragma once
// What each kind of tween does to its object: the state one running tween keeps, and how it
// takes its start values, writes the value for a given progress and starts a new pass. Used by
// TweenSystem; game code goes through tween.h.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/tween/tween_options.h"

namespace qm {

// One kind per Tween function; a new tween takes over a running one of the same kind on the same
// object. colorTo and fadeTo are one kind (both write the colour); value tweens never take over.
enum class TweenKind : std::uint8_t {
  moveTo,
  moveBy,
  moveAdd,
  scaleTo,
  scaleBy,
  scaleAdd,
  rotateTo,
  rotateBy,
  rotateAdd,
  punchPosition,
  punchScale,
  punchRotation,
  shakePosition,
  shakeRotation,
  color,
  value,
};

// Whether the kind writes an offset on top of the object's own value (add, punch, shake), so that
// motion from elsewhere during the tween is kept instead of undone.
bool isRelativeKind(TweenKind kind);
bool isPunchOrShake(TweenKind kind);

// Random offsets for shakes; a fixed seed keeps replays identical.
class ShakeNoise {
 public:
  // Uniform in [-1, 1].
  float next();

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

struct TweenRecord {
  std::uint64_t serial = 0;
  TweenKind kind = TweenKind::moveTo;
  Ease ease = Ease::easeOutExpo;
  LoopType loop = LoopType::none;
  Space space = Space::World;
  bool realTime = false;
  bool alphaOnly = false;  // a fade: only the colour's alpha is written
  bool begun = false;      // the delay is over and the start values are taken
  bool reverse = false;    // on the way back of a ping-pong
  bool dead = false;       // finished or stopped; dropped at the end of the step
  std::uint16_t name = 0, onUpdate = 0, onComplete = 0;  // interned names, 0 for none
  Ref<GameObject> target, updateTarget, completeTarget;
  double startTime = 0.0;  // clock time at which the first pass begins
  double lastElapsed = -1.0;
  float duration = 1.0f;
  std::int64_t pass = 0;
  std::uint32_t deactivations = 0;  // the target's count when the tween started
  glm::vec4 amount{0.0f};  // as given: target, offset, factor, colour; (from, to) for values

  // Absolute kinds (to, by, colour, value): the values at the two ends of a pass.
  glm::vec4 from{0.0f}, to{0.0f};
  // Relative kinds: the value without this tween's offset, the offset last written in local
  // terms (a position delta, a scale delta or a turn) and the value last written.
  glm::vec3 base{0.0f}, lastOffset{0.0f}, written{0.0f};
  glm::quat baseRotation{1, 0, 0, 0}, lastTurn{1, 0, 0, 0}, writtenRotation{1, 0, 0, 0};
  float currentValue = 0.0f;  // value tweens: what onUpdate hands over
};

// Takes the start values from the object, once its delay is over.
void beginTween(TweenRecord& tween, GameObject& object);
// A punch or shake taking over from `older` keeps its resting value, so repeated punches never
// leave the object displaced.
void inheritRest(TweenRecord& newer, const TweenRecord& older, GameObject& object);
// Writes the value for progress p in [0, 1] of the current pass (1 is the target end).
void applyTween(TweenRecord& tween, GameObject& object, float p, ShakeNoise& noise);
// Called after a pass of a looping (not ping-pong) tween ended: relative kinds carry on from
// where they are, so "add" loops keep adding.
void restartPass(TweenRecord& tween);

// Colour tweens act on the object's renderer material (its own copy) and text mesh. Defined with
// the renderer's types in tween_color.cpp.
void beginColor(TweenRecord& tween, GameObject& object);
void applyColor(TweenRecord& tween, GameObject& object, float weight);

}  // namespace qm
