#pragma once
// Easing curves: each maps the progress t of a tween (0 at its start, 1 at its end) to how far
// the value has gone from its start towards its target. Every curve gives 0 at t = 0 and exactly
// 1 at t = 1, except punch, which swings about the start and comes back to exactly 0 at both
// ends. back, elastic and spring overshoot on the way. Scene data names curves by their names
// ("easeOutExpo", "linear", "spring", "punch").
#include <optional>
#include <string_view>

#include "platform/core/field.h"

namespace qm {

enum class Ease {
  linear,
  spring,
  punch,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::easeInOutElastic) + 1;

// The curve's value at progress t; t is clamped to [0, 1].
float easeValue(Ease ease, float t);

// The curve's name as scene data spells it, and back; nullopt for an unknown name.
std::string_view easeName(Ease ease);
std::optional<Ease> parseEase(std::string_view name);

// Scene fields hold easings by name ("easeInOutBack"); a plain index is accepted too.
template <>
struct FieldCodec<Ease> {
  static void read(Ease& out, const Json& j, ReferenceResolver& refs);
  static Json write(const Ease& v, const ReferenceWriter&) { return std::string(easeName(v)); }
};

}  // namespace qm
