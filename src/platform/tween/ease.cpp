/*
 * Maps a progress t to an eased value for the easing curves, and reads a curve from a field by
 * name or number. easeValue clamps t, then picks the formula; the helpers above it expect t
 * already in 0..1. Results run from 0 to 1 except for punch, which comes back to 0, and the back,
 * elastic and spring curves leave that range on the way. The enum's numeric value ties the parts
 * together, since it is also the index into the name table.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace qm {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the back curves (about 10 %), and its stretch for the in-out form.
constexpr float kBack = 1.70158f;
// Each half of the in-out form is drawn at half height, where plain kBack would overshoot by only
// about 5 %.
constexpr float kBackInOut = kBack * 1.525f;

// Repeated multiplication keeps 0 and 1 exact, so the power curves need no pinned ends.
float power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// Power curves (quad 2 ... quint 5).
float powIn(float t, int n) { return power(t, n); }
float powOut(float t, int n) { return 1.0f - power(1.0f - t, n); }
float powInOut(float t, int n) {
  // The factor 2^(n-1) makes the halves meet: for n = 3 at t = 0.5, 4 * 0.125 = 0.5, and the other
  // side gives 1 - 1/2.
  return t < 0.5f ? power(2.0f, n - 1) * power(t, n) : 1.0f - power(2.0f - 2.0f * t, n) / 2.0f;
}

float bounceOut(float t) {
  // Four parabolic hops, each lower than the last, landing on 1. Time is cut into 2.75 units
  // (hops of 1, 1, 0.5 and 0.25 of them); a curve of 2.75 squared lands the first hop on 1.
  constexpr float kCurve = 7.5625f;
  constexpr float kUnits = 2.75f;
  if (t < 1.0f / kUnits) return kCurve * t * t;
  if (t < 2.0f / kUnits) {
    // Centres t on the hop's lowest point. At either edge t is then 0.5/2.75 from it, so the curve
    // gives 0.25 + 0.75 = 1 and joins its neighbours; the later hops work alike with 0.0625 +
    // 0.9375 and 0.015625 + 0.984375.
    t -= 1.5f / kUnits;
    return kCurve * t * t + 0.75f;
  }
  if (t < 2.5f / kUnits) {
    t -= 2.25f / kUnits;
    return kCurve * t * t + 0.9375f;
  }
  t -= 2.625f / kUnits;
  return kCurve * t * t + 0.984375f;
}

float elasticIn(float t) {
  // Pinned because the formula misses 0 at the start, by about 0.0005.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
}

float elasticOut(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

float elasticInOut(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  // The phase puts the sine at -1 when t = 0.5, so both halves give 0.5 there.
  float wave = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
  return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * wave / 2.0f
                  : std::exp2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

// A spring let go towards the target: it shoots past, swings back once, and settles. The
// cosine's phase and the cubic decay make it land at exactly 1 with no velocity.
float spring(float t) {
  if (t >= 1.0f) return 1.0f;
  // The cosine is zero at t = 0.2, 0.6 and 1: the value is above 1 between the first two (1.216 at
  // t = 0.4) and below 1 after.
  return 1.0f - power(1.0f - t, 3) * std::cos(2.5f * kPi * t);
}

// A knock that rings out: a sine of period 0.3 damped by 2^(-10 t), back to rest at both ends.
float punch(float t) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  return std::exp2(-10.0f * t) * std::sin(t * 2.0f * kPi / 0.3f);
}

// Order matters: a name's position is its Ease value, for easeName and parseEase alike.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",           "spring",          "punch",          "easeInSine",
    "easeOutSine",      "easeInOutSine",   "easeInQuad",     "easeOutQuad",
    "easeInOutQuad",    "easeInCubic",     "easeOutCubic",   "easeInOutCubic",
    "easeInQuart",      "easeOutQuart",    "easeInOutQuart", "easeInQuint",
    "easeOutQuint",     "easeInOutQuint",  "easeInExpo",     "easeOutExpo",
    "easeInOutExpo",    "easeInCirc",      "easeOutCirc",    "easeInOutCirc",
    "easeInBack",       "easeOutBack",     "easeInOutBack",  "easeInBounce",
    "easeOutBounce",    "easeInOutBounce", "easeInElastic",  "easeOutElastic",
    "easeInOutElastic",
};

}  // namespace

float easeValue(Ease ease, float t) {
  // Beyond 1 the circular curves would take the root of a negative number and return NaN.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::linear:
      return t;
    case Ease::spring:
      return spring(t);
    case Ease::punch:
      return punch(t);
    case Ease::easeInSine:
      // kPi is rounded, so the cosine need not be exactly 0 at the end; 1 is returned outright.
      return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::easeOutSine:
      return t >= 1.0f ? 1.0f : std::sin(t * kPi / 2.0f);
    case Ease::easeInOutSine:
      return t >= 1.0f ? 1.0f : (1.0f - std::cos(kPi * t)) / 2.0f;
    case Ease::easeInQuad:
      return powIn(t, 2);
    case Ease::easeOutQuad:
      return powOut(t, 2);
    case Ease::easeInOutQuad:
      return powInOut(t, 2);
    case Ease::easeInCubic:
      return powIn(t, 3);
    case Ease::easeOutCubic:
      return powOut(t, 3);
    case Ease::easeInOutCubic:
      return powInOut(t, 3);
    case Ease::easeInQuart:
      return powIn(t, 4);
    case Ease::easeOutQuart:
      return powOut(t, 4);
    case Ease::easeInOutQuart:
      return powInOut(t, 4);
    case Ease::easeInQuint:
      return powIn(t, 5);
    case Ease::easeOutQuint:
      return powOut(t, 5);
    case Ease::easeInOutQuint:
      return powInOut(t, 5);
    // The exponential curves never reach their ends on their own (2^-10 is not 0): pin them.
    case Ease::easeInExpo:
      return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::easeOutExpo:
      // Only the end needs pinning: at t = 0, 1 - 2^0 is exactly 0.
      return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::easeInOutExpo:
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::easeInCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::easeOutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::easeInOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - power(2.0f - 2.0f * t, 2)) + 1.0f) / 2.0f;
    case Ease::easeInBack:
      // Below 0 until t is about 0.63, lowest near t = 0.42 at about -0.1.
      return t >= 1.0f ? 1.0f : (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::easeOutBack: {
      if (t >= 1.0f) return 1.0f;
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::easeInOutBack: {
      if (t >= 1.0f) return 1.0f;
      float u = 2.0f * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
      // Moves the second half to u in -1..0, so that it ends at rest on 1; at t = 0.5 both halves
      // give 0.5.
      u -= 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::easeInBounce:
      return 1.0f - bounceOut(1.0f - t);
    case Ease::easeOutBounce:
      return bounceOut(t);
    case Ease::easeInOutBounce:
      return t < 0.5f ? (1.0f - bounceOut(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + bounceOut(2.0f * t - 1.0f)) / 2.0f;
    case Ease::easeInElastic:
      return elasticIn(t);
    case Ease::easeOutElastic:
      return elasticOut(t);
    case Ease::easeInOutElastic:
      return elasticInOut(t);
  }
  // A value outside the enum moves linearly, matching the name easeName gives when it has none.
  return t;
}

std::string_view easeName(Ease ease) {
  auto index = static_cast<std::size_t>(ease);
  return index < kNames.size() ? kNames[index] : std::string_view("linear");
}

std::optional<Ease> parseEase(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

// Takes "easeInQuad" or its index 6 alike. The target is assigned only after the check, so an
// unknown name or an index out of range leaves it as it was.
void FieldCodec<Ease>::read(Ease& out, const Json& j, ReferenceResolver& refs) {
  if (j.is_string()) {
    auto name = j.get<std::string>();
    auto parsed = parseEase(name);
    if (!parsed) throw FieldError("unknown easing \"" + name + "\"");
    out = *parsed;
    return;
  }
  int index = 0;
  FieldCodec<int>::read(index, j, refs);
  if (index < 0 || index >= kEaseCount)
    throw FieldError("easing index " + std::to_string(index) + " out of range");
  out = static_cast<Ease>(index);
}

}  // namespace qm
