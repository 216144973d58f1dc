/*
 * Checks easeValue against known points, its end values and its overshoot, then the conversions
 * between easings and their names. Scene fields use such names too: FieldCodec reads Ease and
 * LoopType values from JSON text. The loops over kEaseCount cast plain integers to Ease, so they
 * rely on the enumerators being numbered from zero without gaps.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include "platform/tween/tween_options.h"

namespace qm {
namespace {

// The codec's write takes a reference writer, but an easing refers to no object, so this one only
// has to satisfy the interface.
class NoWriter final : public ReferenceWriter {
 public:
  Json objectReference(const GameObject&) const override { return nullptr; }
};

// Counterpart for reading: it finds nothing, which is enough for fields that hold a plain name or
// number.
class NoReferences final : public ReferenceResolver {
 public:
  GameObject* objectAt(std::string_view) override { return nullptr; }
  GameObject* templateNamed(std::string_view) override { return nullptr; }
  Asset* asset(std::string_view, std::string_view) override { return nullptr; }
};

TEST(Ease, CurvesMatchKnownValues) {
  // Worked out by hand from the curve definitions (Penner's equations).
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Many rows can be checked by hand. easeInQuad at 0.5 is 0.5 squared, 0.25, and easeOutQuad
  // mirrors it to 1 - 0.25 = 0.75. An in-out curve runs the in curve at double speed and half
  // height, so easeInOutQuad at 0.25 is 0.25 / 2 = 0.125. easeOutBounce at 0.2 is 7.5625 * 0.04 =
  // 0.3025.
  const Case cases[] = {
      {Ease::linear, 0.3f, 0.3f},
      {Ease::easeInSine, 0.5f, 0.29289322f},
      {Ease::easeOutSine, 0.5f, 0.70710678f},
      {Ease::easeInOutSine, 0.25f, 0.14644661f},
      {Ease::easeInQuad, 0.5f, 0.25f},
      {Ease::easeOutQuad, 0.5f, 0.75f},
      {Ease::easeInOutQuad, 0.25f, 0.125f},
      {Ease::easeInOutQuad, 0.75f, 0.875f},
      {Ease::easeInCubic, 0.5f, 0.125f},
      {Ease::easeOutCubic, 0.5f, 0.875f},
      {Ease::easeInOutCubic, 0.25f, 0.0625f},
      {Ease::easeInQuart, 0.5f, 0.0625f},
      {Ease::easeOutQuart, 0.5f, 0.9375f},
      {Ease::easeInOutQuart, 0.25f, 0.03125f},
      {Ease::easeInQuint, 0.5f, 0.03125f},
      {Ease::easeOutQuint, 0.5f, 0.96875f},
      {Ease::easeInOutQuint, 0.75f, 0.984375f},
      {Ease::easeInExpo, 0.5f, 0.03125f},
      {Ease::easeOutExpo, 0.5f, 0.96875f},
      {Ease::easeOutExpo, 0.1f, 0.5f},
      {Ease::easeInOutExpo, 0.25f, 0.015625f},
      {Ease::easeInOutExpo, 0.75f, 0.984375f},
      {Ease::easeInCirc, 0.5f, 0.13397460f},
      {Ease::easeOutCirc, 0.5f, 0.86602540f},
      {Ease::easeInOutCirc, 0.25f, 0.0669873f},
      {Ease::easeInBack, 0.5f, -0.0876975f},
      {Ease::easeOutBack, 0.5f, 1.0876975f},
      {Ease::easeInOutBack, 0.25f, -0.0996818f},
      {Ease::easeInOutBack, 0.75f, 1.0996818f},
      {Ease::easeOutBounce, 0.5f, 0.765625f},
      {Ease::easeOutBounce, 0.2f, 0.3025f},
      {Ease::easeInBounce, 0.5f, 0.234375f},
      {Ease::easeInOutBounce, 0.25f, 0.1171875f},
      {Ease::easeOutElastic, 0.075f, 1.0f},  // the phase crosses the target here
      {Ease::easeOutElastic, 0.5f, 1.015625f},
      {Ease::easeInElastic, 0.5f, -0.015625f},
      {Ease::easeInOutElastic, 0.5f, 0.5f},
      {Ease::easeInOutElastic, 0.25f, 0.01196944f},
      {Ease::spring, 0.2f, 1.0f},
      {Ease::spring, 0.4f, 1.216f},
      {Ease::punch, 0.075f, 0.59460356f},  // a quarter period: 2^-0.75
      {Ease::punch, 0.15f, 0.0f},          // half a period: crossing the rest
  };
  for (const Case& c : cases)
    EXPECT_NEAR(easeValue(c.ease, c.t), c.expected, 2e-6f) << easeName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(easeName(ease)));
    // Exact, not near: a tween that ends a rounding error away from its target would leave the
    // object slightly off for good.
    EXPECT_EQ(easeValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(easeValue(ease, -0.5f), 0.0f);  // clamped
    // punch swings about its rest value and comes back to it, so it ends at 0.
    float end = ease == Ease::punch ? 0.0f : 1.0f;
    EXPECT_EQ(easeValue(ease, 1.0f), end);
    EXPECT_EQ(easeValue(ease, 2.0f), end);
  }
}

TEST(Ease, OvershootingCurvesGoPastTheTarget) {
  auto peak = [](Ease ease) {
    float top = 0.0f;
    // Samples 1001 points in steps of 0.001. top starts at 0, so dips below the start are ignored.
    for (int i = 0; i <= 1000; ++i) top = std::max(top, easeValue(ease, i / 1000.0f));
    return top;
  };
  EXPECT_NEAR(peak(Ease::easeOutBack), 1.1f, 0.01f);  // the usual 10 % overshoot
  EXPECT_GT(peak(Ease::spring), 1.2f);
  EXPECT_GT(peak(Ease::easeOutElastic), 1.1f);
  EXPECT_EQ(peak(Ease::easeOutExpo), 1.0f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_EQ(parseEase(easeName(ease)), ease) << easeName(ease);
  }
  EXPECT_EQ(parseEase("easeOutExpo"), Ease::easeOutExpo);
  EXPECT_EQ(parseEase("easeInOutBack"), Ease::easeInOutBack);
  EXPECT_EQ(parseEase("spring"), Ease::spring);
  EXPECT_EQ(parseEase("punch"), Ease::punch);
  // Names are case-sensitive, and a refused one gives nullopt rather than a default curve.
  EXPECT_EQ(parseEase("EaseOutExpo"), std::nullopt);
  EXPECT_EQ(parseEase(""), std::nullopt);
}

TEST(Ease, SceneFieldsReadEasingsAndLoopTypesByName) {
  NoReferences refs;
  Ease ease = Ease::linear;
  FieldCodec<Ease>::read(ease, Json("easeInOutBack"), refs);
  EXPECT_EQ(ease, Ease::easeInOutBack);
  EXPECT_EQ(FieldCodec<Ease>::write(ease, NoWriter{}), Json("easeInOutBack"));
  try {
    FieldCodec<Ease>::read(ease, Json("easeOutExp"), refs);
    FAIL() << "an unknown easing must be refused";
  } catch (const FieldError& e) {
    // The message quotes the offending name, so a typo in a scene file can be found from the text
    // alone.
    EXPECT_STREQ(e.what(), "unknown easing \"easeOutExp\"");
  }
  EXPECT_THROW(FieldCodec<Ease>::read(ease, Json(99), refs), FieldError);

  LoopType loop = LoopType::none;
  FieldCodec<LoopType>::read(loop, Json("pingPong"), refs);
  EXPECT_EQ(loop, LoopType::pingPong);
  // A LoopType also accepts a number, 1 being loop, whereas 99 was refused for an Ease above.
  FieldCodec<LoopType>::read(loop, Json(1), refs);
  EXPECT_EQ(loop, LoopType::loop);
  EXPECT_THROW(FieldCodec<LoopType>::read(loop, Json("pingpong"), refs), FieldError);
}

}  // namespace
}  // namespace qm
