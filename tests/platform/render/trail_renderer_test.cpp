/*
 * Checks trail points and text layout values against hand-worked numbers. The trail tests move an
 * object, call sample with a clock they keep themselves, and read the points back by index, newest
 * first. No frames run, so age, distance and capacity can each be made the limit in turn. The text
 * test compares pivots and line heights of a bare TextMesh.
 */
#include "platform/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/text_mesh.h"

namespace qm::test {
namespace {

TEST(TrailRenderer, KeepsPointsForItsTimeAndOnlyWhereTheObjectMovedFarEnough) {
  Engine engine;
  GameObject& object = engine.world().createObject("Coin");
  TrailRenderer& trail = object.addComponent<TrailRenderer>();
  trail.setTime(0.45f);
  double now = 0;
  for (int i = 0; i < 10; ++i, now += 0.1) {
    object.transform().setPosition({i * 1.0f, 0, 0});
    trail.sample(now);
  }
  // Points of the last 0.45 s: 0.5 .. 0.9, newest first, the newest at the object.
  ASSERT_EQ(trail.pointCount(), 5);
  EXPECT_EQ(trail.point(0).position, glm::vec3(9, 0, 0));
  EXPECT_EQ(trail.point(4).position, glm::vec3(5, 0, 0));

  // Creeping by less than minVertexDistance moves the head instead of adding points.
  trail.setTime(10);
  // With a time of 10 s the five earlier points stay. The five samples here add one head between
  // them, hence 5 + 1 = 6.
  for (int i = 0; i < 5; ++i, now += 0.01) {
    object.transform().setPosition({9 + i * 0.01f, 0, 0});
    trail.sample(now);
  }
  EXPECT_EQ(trail.pointCount(), 6);
  EXPECT_NEAR(trail.point(0).position.x, 9.04f, 1e-5f);

  trail.setTime(0.45f);
  trail.setEmitting(false);
  for (int i = 0; i < 60; ++i, now += 0.1) trail.sample(now);
  EXPECT_EQ(trail.pointCount(), 0);
}

TEST(TrailRenderer, NeverHoldsMoreThanItsRing) {
  Engine engine;
  GameObject& object = engine.world().createObject("Streak");
  TrailRenderer& trail = object.addComponent<TrailRenderer>();
  // The 1000 samples span under 10 s, so age removes nothing and the ring alone sets the count.
  trail.setTime(100);
  for (int i = 0; i < 1000; ++i) {
    object.transform().setPosition({i * 1.0f, 0, 0});
    trail.sample(i * 0.01);
  }
  EXPECT_EQ(trail.pointCount(), TrailRenderer::kMaxPoints);
  EXPECT_EQ(trail.point(0).position.x, 999.0f);
  EXPECT_EQ(trail.point(TrailRenderer::kMaxPoints - 1).position.x,
            1000.0f - TrailRenderer::kMaxPoints);
}

TEST(TextMesh, AnchorAndLineHeight) {
  struct Case {
    TextAnchor anchor;
    glm::vec2 pivot;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0, 1}},          {TextAnchor::UpperCenter, {0.5f, 1}},
      {TextAnchor::MiddleCenter, {0.5f, 0.5f}}, {TextAnchor::MiddleRight, {1, 0.5f}},
      {TextAnchor::LowerLeft, {0, 0}},          {TextAnchor::LowerRight, {1, 0}}};
  TextMesh text;
  for (const Case& c : cases) {
    text.setAnchor(c.anchor);
    EXPECT_EQ(text.anchorPivot(), c.pivot) << static_cast<int>(c.anchor);
  }
  text.setCharacterSize(0.1f);
  text.setFontSize(60);
  // Both heights fit character size * font size / 10: 0.1 * 60 / 10 = 0.6, and 0.13 means a
  // default font size of 13.
  EXPECT_FLOAT_EQ(text.lineHeight(), 0.6f);
  text.setFontSize(0);  // the default size
  EXPECT_FLOAT_EQ(text.lineHeight(), 0.13f);
}

}  // namespace
}  // namespace qm::test
