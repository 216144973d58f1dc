#pragma once
// How a tween runs: its timing, curve, repetition, coordinate space, clock, name and the
// operations it runs by name on the way. Written with designated initialisers at the call site:
//   Tween::moveTo(player, target, {.duration = 0.2f, .onComplete = "playerFalling"});
// The string views are copied when the tween starts; they need not outlive the call.
#include <string_view>

#include "platform/core/field.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/tween/ease.h"

namespace qm {

// none: runs once. loop: starts over from the start every `duration` (an "add" tween adds
// again, so a turn by -360 spins for good). pingPong: there and back, for ever.
enum class LoopType { none, loop, pingPong };

std::string_view loopTypeName(LoopType loop);
std::optional<LoopType> parseLoopType(std::string_view name);

template <>
struct FieldCodec<LoopType> {
  static void read(LoopType& out, const Json& j, ReferenceResolver& refs);
  static Json write(const LoopType& v, const ReferenceWriter&) {
    return std::string(loopTypeName(v));
  }
};

struct TweenOptions {
  float duration = 1.0f;  // seconds of one pass; 0 jumps to the end at the first step
  float delay = 0.0f;     // seconds before the first pass; the start values are taken after it
  Ease easing = Ease::easeOutExpo;  // punch and shake tweens have their own curves
  LoopType loop = LoopType::none;
  // World: world coordinates and axes. Self: local coordinates for "to" tweens (the local
  // position, the local Euler angles), the object's own axes for "by", "add", punch and shake.
  Space space = Space::World;
  // Real time runs on while the time scale is 0; the game clock (the default) stands still.
  bool realTime = false;
  std::string_view name = {};  // for stopping tweens by name
  // Run by name through the target object's messages (silently ignored when nothing answers):
  // onUpdate after every step (a value tween hands its current value), onComplete at the end of
  // every pass. An empty target means the tweened object.
  std::string_view onUpdate = {};
  std::string_view onComplete = {};
  Ref<GameObject> onCompleteTarget = {};
  Ref<GameObject> onUpdateTarget = {};
};

}  // namespace qm
