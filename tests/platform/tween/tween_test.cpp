/*
 * Runs tweens on objects in a simulated scene and compares transforms, colours and callback
 * records with values worked out by hand. Each test sets a starting pose, starts one or more
 * tweens, then advances the clock with frames() or seconds(), where 60 frames make one second.
 * Nothing moves between those calls, so a check sees the state after an exact number of steps.
 * Checks on the way pin down the path taken, and checks after the last step pin down the resting
 * value. Exact comparison is used where the tween must land on the given number, a tolerance where
 * rotation or parent arithmetic rounds.
 */
#include "platform/tween/tween.h"

#include <gmock/gmock.h>

#include <functional>

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "tween_probe.h"

namespace qm::test {
namespace {

// Leaves space and easing at their defaults, so the moves and turns using it run along world axes.
// It lasts 30 frames.
constexpr TweenOptions kHalfSecond{.duration = 0.5f};

TEST_F(TweenTest, EachKindEndsOnItsTarget) {
  // One row of the table: place sets the starting pose, run starts the tween and check reads the
  // pose after the full duration.
  struct Case {
    const char* what;
    std::function<void(Transform&)> place;
    std::function<void(GameObject&)> run;
    std::function<void(const Transform&)> check;
  };
  // A start away from the origin and turned a quarter lets the cases tell world axes from own
  // axes: a step of (2, 0, 0) from (1, 1, 0) ends at (3, 1, 0) along world x but at (1, 3, 0)
  // along own x.
  auto turned = [](Transform& t) {
    t.setPosition({1, 1, 0});
    t.setEulerAngles({0, 0, 90});  // own x axis points along world y
  };
  const Case cases[] = {
      {"moveTo world", [](Transform&) {},
       [](GameObject& o) {
         Tween::moveTo(o, {3, 4, 5}, kHalfSecond);
       },
       [](const Transform& t) { EXPECT_EQ(t.position(), glm::vec3(3, 4, 5)); }},
      {"moveTo local",
       [](Transform& t) {
         // Starting away from zero shows that the target is absolute: adding it to the start would
         // give (10, 11, 9), not (1, 2, 0).
         t.setLocalPosition({9, 9, 9});
       },
       [](GameObject& o) {
         Tween::moveTo(o, {1, 2, 0}, {.duration = 0.5f, .space = Space::Self});
       },
       [](const Transform& t) { EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 0)); }},
      {"moveBy world axes", turned,
       [](GameObject& o) {
         Tween::moveBy(o, {2, 0, 0}, kHalfSecond);
       },
       [](const Transform& t) { EXPECT_EQ(t.position(), glm::vec3(3, 1, 0)); }},
      {"moveBy own axes", turned,
       [](GameObject& o) {
         Tween::moveBy(o, {2, 0, 0}, {.duration = 0.5f, .space = Space::Self});
       },
       [](const Transform& t) {
         EXPECT_NEAR(glm::distance(t.position(), glm::vec3(1, 3, 0)), 0.0f, 1e-6f);
       }},
      {"moveAdd world axes", turned,
       [](GameObject& o) {
         Tween::moveAdd(o, {2, 0, 0}, kHalfSecond);
       },
       [](const Transform& t) { EXPECT_EQ(t.position(), glm::vec3(3, 1, 0)); }},
      {"moveAdd own axes", turned,
       [](GameObject& o) {
         Tween::moveAdd(o, {2, 0, 0}, {.duration = 0.5f, .space = Space::Self});
       },
       [](const Transform& t) {
         EXPECT_NEAR(glm::distance(t.position(), glm::vec3(1, 3, 0)), 0.0f, 1e-6f);
       }},
      {"scaleTo", [](Transform&) {},
       [](GameObject& o) {
         Tween::scaleTo(o, {2, 3, 4}, kHalfSecond);
       },
       [](const Transform& t) { EXPECT_EQ(t.localScale(), glm::vec3(2, 3, 4)); }},
      {"scaleBy",
       [](Transform& t) {
         t.setLocalScale({1, 2, 3});
       },
       [](GameObject& o) {
         // By multiplies each axis of the scale, so (1, 2, 3) becomes (2, 4, 6); the scaleAdd case
         // below starts from the same scale and adds, giving (2, 3, 4).
         Tween::scaleBy(o, {2, 2, 2}, kHalfSecond);
       },
       [](const Transform& t) { EXPECT_EQ(t.localScale(), glm::vec3(2, 4, 6)); }},
      {"scaleAdd",
       [](Transform& t) {
         t.setLocalScale({1, 2, 3});
       },
       [](GameObject& o) {
         Tween::scaleAdd(o, {1, 1, 1}, kHalfSecond);
       },
       [](const Transform& t) { EXPECT_EQ(t.localScale(), glm::vec3(2, 3, 4)); }},
      {"rotateTo",
       [](Transform& t) {
         t.setEulerAngles({0, 0, 30});
       },
       [](GameObject& o) {
         // Compared as a rotation, not as angles, because different Euler triples can describe the
         // same orientation.
         Tween::rotateTo(o, {10, 20, 180}, kHalfSecond);
       },
       [](const Transform& t) { EXPECT_TRUE(sameRotation(t.rotation(), euler(10, 20, 180))); }},
      {"rotateBy",
       [](Transform& t) {
         t.setEulerAngles({0, 0, 30});
       },
       [](GameObject& o) {
         // The turn is added to the starting angle: 30 + 90 = 120.
         Tween::rotateBy(o, {0, 0, 90}, kHalfSecond);
       },
       [](const Transform& t) { EXPECT_TRUE(sameRotation(t.rotation(), euler(0, 0, 120))); }},
      {"rotateAdd own axes",
       [](Transform& t) {
         t.setEulerAngles({90, 0, 0});
       },
       [](GameObject& o) {
         Tween::rotateAdd(o, {0, 0, 90}, {.duration = 0.5f, .space = Space::Self});
       },
       [](const Transform& t) {
         // Quaternion products apply the right factor first, so an own-axis turn multiplies on the
         // right of the starting rotation. The world-axis case below multiplies on the left, and
         // the 90 degree tilt about x makes the two results differ.
         EXPECT_TRUE(sameRotation(t.rotation(), euler(90, 0, 0) * euler(0, 0, 90)));
       }},
      {"rotateAdd world axes",
       [](Transform& t) {
         t.setEulerAngles({90, 0, 0});
       },
       [](GameObject& o) {
         Tween::rotateAdd(o, {0, 0, 90}, kHalfSecond);
       },
       [](const Transform& t) {
         EXPECT_TRUE(sameRotation(t.rotation(), euler(0, 0, 90) * euler(90, 0, 0)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A separate object for each case keeps the counts below to that case's tween alone.
    GameObject& o = object(c.what);
    c.place(o.transform());
    c.run(o);
    // The duration is split in half so that the count can be seen at 1 midway and at 0 after the
    // end; a tween that jumped to its target at once would fail the first of these.
    seconds(0.25);
    EXPECT_EQ(Tween::count(o), 1);  // still on its way
    seconds(0.25);
    c.check(o.transform());
    EXPECT_EQ(Tween::count(o), 0);
  }
}

// The parent's offset of 10 and scale of 2 make world and local coordinates disagree, so a move
// that mixed them up would land elsewhere.
TEST_F(TweenTest, WorldAndLocalMovesAgreeUnderAParent) {
  GameObject& parent = object("Parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setLocalScale({2, 2, 2});
  GameObject& world = object("World");
  GameObject& local = object("Local");
  // Both targets below are absolute, so whatever pose the object has after being parented does not
  // affect where it ends.
  world.transform().setParent(&parent.transform());
  local.transform().setParent(&parent.transform());
  Tween::moveTo(world, {4, 2, 0}, kHalfSecond);
  Tween::moveTo(local, {4, 2, 0}, {.duration = 0.5f, .space = Space::Self});
  // Moving along world axes under a scaled parent covers the world distance asked for.
  GameObject& adder = object("Adder");
  // With false the object keeps its local pose, so it starts at the parent's origin, world x = 10.
  // The move of 1 along world x must then end at 11; taken as a local distance it would be doubled
  // to 2 and end at 12.
  adder.transform().setParent(&parent.transform(), false);
  Tween::moveAdd(adder, {1, 0, 0}, kHalfSecond);
  seconds(0.5);
  EXPECT_NEAR(glm::distance(world.transform().position(), glm::vec3(4, 2, 0)), 0, 1e-5f);
  EXPECT_EQ(local.transform().localPosition(), glm::vec3(4, 2, 0));
  // The local target passes through the parent: 10 + 2 * 4 = 18 and 2 * 2 = 4.
  EXPECT_NEAR(glm::distance(local.transform().position(), glm::vec3(18, 4, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(adder.transform().position(), glm::vec3(11, 0, 0)), 0, 1e-5f);
}

// Both objects finish at 10 degrees, since 350 + 380 = 730 is two full turns and 10. Only the
// halfway check can tell the 20 degree path from the 380 degree one, and linear easing puts that
// check at exactly half the angle.
TEST_F(TweenTest, RotateToTakesTheShortWayRoundAndRotateByTheLongWay) {
  GameObject& shortWay = object("Short");
  GameObject& longWay = object("Long");
  shortWay.transform().setEulerAngles({0, 0, 350});
  longWay.transform().setEulerAngles({0, 0, 350});
  Tween::rotateTo(shortWay, {0, 0, 10}, {.duration = 1, .easing = Ease::linear});
  Tween::rotateBy(longWay, {0, 0, 380}, {.duration = 1, .easing = Ease::linear});
  seconds(0.5);
  EXPECT_TRUE(sameRotation(shortWay.transform().rotation(), euler(0, 0, 0)));   // through 0
  EXPECT_TRUE(sameRotation(longWay.transform().rotation(), euler(0, 0, 180)));  // 350 + 190
  seconds(0.5);
  EXPECT_TRUE(sameRotation(shortWay.transform().rotation(), euler(0, 0, 10)));
  EXPECT_TRUE(sameRotation(longWay.transform().rotation(), euler(0, 0, 10)));
}

TEST_F(TweenTest, MidwayValuesFollowTheCurve) {
  GameObject& linear = object("Linear");
  GameObject& expo = object("Expo");
  GameObject& back = object("Back");
  Tween::moveTo(linear, {10, 0, 0}, {.duration = 1, .easing = Ease::linear});
  Tween::moveTo(expo, {10, 0, 0}, {.duration = 1});  // the default curve is easeOutExpo
  Tween::moveTo(back, {10, 0, 0}, {.duration = 1, .easing = Ease::easeInOutBack});
  // For easeOutExpo the progress at a tenth of the duration is 1 - 2^(-10 * 0.1) = 0.5, hence 5 of
  // the 10 units, while the linear tween has covered 1.
  frames(6);  // 0.1 s
  EXPECT_NEAR(linear.transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(expo.transform().position().x, 5.0f, 1e-3f);
  EXPECT_LT(back.transform().position().x, 0.0f);   // backs off before it goes
  frames(48);                                       // 0.9 s
  EXPECT_GT(back.transform().position().x, 10.0f);  // and overshoots before it lands
  frames(6);
  // Exact, because the last step has to set the target itself even though the curve was beyond it
  // a moment earlier.
  EXPECT_EQ(back.transform().position().x, 10.0f);
}

TEST_F(TweenTest, PunchesRingOutAndReturnExactlyToTheStart) {
  GameObject& position = object("Position");
  GameObject& scale = object("Scale");
  GameObject& rotation = object("Rotation");
  // Fractions with no exact binary form are used on purpose: adding and removing offsets frame by
  // frame could leave a rounding error, which the exact comparisons at the end would catch.
  position.transform().setPosition({1.1f, 2.3f, -0.38f});
  scale.transform().setLocalScale({0.7f, 1.3f, 1.0f});
  rotation.transform().setEulerAngles({0, 0, 33});
  const glm::quat restRotation = rotation.transform().localRotation();
  Tween::punchPosition(position, {0.2f, 0.1f, 0}, {.duration = 0.3f});
  Tween::punchScale(scale, {0.5f, 0.5f, 0.5f}, {.duration = 0.5f, .easing = Ease::linear});
  Tween::punchRotation(rotation, {0.5f, 0.5f, 0.5f}, {.duration = 0.5f});
  frames(2);
  EXPECT_GT(position.transform().position().x, 1.1f);  // knocked in the punch's direction
  EXPECT_GT(scale.transform().localScale().x, 0.7f);
  // The very tight tolerance makes even a slight turn count as a difference.
  EXPECT_FALSE(sameRotation(rotation.transform().localRotation(), restRotation, 1e-9f));
  // Together with the two frames above this makes 32, past the 30 frames of the longest punch.
  seconds(0.5);
  EXPECT_EQ(position.transform().localPosition(), glm::vec3(1.1f, 2.3f, -0.38f));
  EXPECT_EQ(scale.transform().localScale(), glm::vec3(0.7f, 1.3f, 1.0f));
  EXPECT_TRUE(sameRotation(rotation.transform().localRotation(), restRotation, 1e-7f));
}

TEST_F(TweenTest, ShakesStayWithinTheirAmountAndReturnExactlyToTheStart) {
  GameObject& position = object("Position");
  GameObject& rotation = object("Rotation");
  position.transform().setPosition({5, 1, 0});
  rotation.transform().setEulerAngles({0, 0, 10});
  const glm::quat rest = rotation.transform().localRotation();
  Tween::shakePosition(position, {0.2f, 0.2f, 0.2f}, kHalfSecond);
  Tween::shakeRotation(rotation, {0.1f, 0.1f, 0.01f}, {.duration = 0.3f});
  bool moved = false;
  // Stops one frame short of the end, because the thirtieth frame is checked for an exact return
  // instead. The rotation shake is over after 18 frames and must hold its rest through the
  // remainder.
  for (int i = 0; i < 29; ++i) {
    frames(1);
    glm::vec3 offset = position.transform().position() - glm::vec3(5, 1, 0);
    // The bound shrinks in a straight line: about 0.193 after the first frame and 0.007 after the
    // twenty-ninth. The small extra term absorbs float rounding.
    float limit = 0.2f * (1.0f - (i + 1) / 30.0f) + 1e-6f;  // dies away over the tween
    EXPECT_LE(std::abs(offset.x), limit);
    EXPECT_LE(std::abs(offset.y), limit);
    EXPECT_LE(std::abs(offset.z), limit);
    moved = moved || offset != glm::vec3(0.0f);
  }
  // Without this, a shake that never moved the object would satisfy every bound above.
  EXPECT_TRUE(moved);
  frames(1);
  EXPECT_EQ(position.transform().position(), glm::vec3(5, 1, 0));
  EXPECT_TRUE(sameRotation(rotation.transform().localRotation(), rest, 1e-7f));
}

TEST_F(TweenTest, PunchKeepsMotionFromElsewhereAndRestartedPunchesKeepTheirRest) {
  // The button is knocked again and again while it is punched; the gun's punch runs while its
  // holder moves it.
  GameObject& button = object("Button");
  button.transform().setLocalScale({1, 1, 1});
  GameObject& gun = object("Gun");
  for (int i = 0; i < 5; ++i) {
    // Each punch starts 4 frames into the 30 of the one before, while the scale is still
    // displaced. Taking that displaced scale as the new rest would leave the button at the wrong
    // size.
    Tween::punchScale(button, {0.5f, 0.5f, 0.5f}, kHalfSecond);
    frames(4);
  }
  Tween::punchPosition(gun, {0.2f, 0.1f, 0}, {.duration = 0.3f});
  for (int i = 0; i < 10; ++i) {
    // The ten steps of 0.1 fall inside the punch's 18 frames, so a punch that wrote back its
    // starting position would wipe them out. The gun must end at x = 1, with a tolerance for the
    // repeated addition.
    gun.transform().translate({0.1f, 0, 0}, Space::World);
    frames(1);
  }
  seconds(1);
  EXPECT_EQ(button.transform().localScale(), glm::vec3(1, 1, 1));
  EXPECT_NEAR(gun.transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(gun.transform().position().y, 0.0f, 1e-6f);
}

TEST_F(TweenTest, AddTweensComposeWithOtherTurnsOnTheSameObject) {
  // A spin and a punch of the rotation at once: the punch rings out, the spin lands.
  GameObject& o = object();
  Tween::rotateAdd(o, {0, 0, -90}, {.duration = 1, .easing = Ease::linear});
  // Both tweens turn the object about z. The punch ends at half a second, halfway through the
  // spin, and must take away only its own offset, or the spin would miss -90.
  Tween::punchRotation(o, {0, 0, 20}, kHalfSecond);
  seconds(1);
  EXPECT_TRUE(sameRotation(o.transform().rotation(), euler(0, 0, -90)));
}

TEST_F(TweenTest, ValueTweenHandsEveryStepToTheNamedOperationAndEndsOnItsTarget) {
  GameObject& owner = object("Owner");
  auto& probe = owner.addComponent<TweenProbe>();
  Tween::valueTo(owner, 0, 136.99603f,
                 {.duration = 0.5f, .delay = 0.9f, .onUpdate = "Show", .onComplete = "Done"});
  // The delay of 0.9 s is 54 frames, so after 53 the operation must not have been called at all.
  frames(53);
  EXPECT_TRUE(probe.values.empty());
  frames(1);  // the clock passes 0.9 s: the delay is over and the first value goes out
  ASSERT_EQ(probe.values.size(), 1u);
  EXPECT_NEAR(probe.values.front(), 0.0f, 1e-3f);
  seconds(0.5);
  // One value from the frame that ended the delay plus 30 from the half second that follows.
  ASSERT_EQ(probe.values.size(), 31u);
  EXPECT_EQ(probe.values.back(), 136.99603f);
  // Holds because the default curve rises steadily; an easing that overshoots would not give
  // sorted values.
  EXPECT_TRUE(std::is_sorted(probe.values.begin(), probe.values.end()));
  EXPECT_EQ(probe.completions, 1);
}

TEST_F(TweenTest, FadesActOnTheRenderersOwnMaterialAndOnText) {
  Material shared("white");
  shared.setColor({1, 1, 1, 0});
  GameObject& overlay = object("WhiteFadeOut");
  auto& renderer = overlay.addComponent<Renderer>();
  renderer.setSharedMaterial(&shared);
  GameObject& label = object("TapToStart");
  auto& text = label.addComponent<TextMesh>();
  text.setColor({0.2f, 0.4f, 0.6f, 1});

  Tween::fadeTo(overlay, 1, {.duration = 1.5f});
  Tween::fadeTo(label, 0, {.duration = 0.3f});
  // The clock is shared, so this wait also counts towards the overlay's 1.5 s, and the 1.2 s below
  // completes it.
  seconds(0.3);
  EXPECT_EQ(text.color(), glm::vec4(0.2f, 0.4f, 0.6f, 0));  // only the alpha changes
  seconds(1.2);
  EXPECT_EQ(renderer.material().color(), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(shared.color(), glm::vec4(1, 1, 1, 0));  // the shared asset is untouched

  Tween::colorTo(label, {1, 0, 0, 1}, {.duration = 0.5f, .easing = Ease::linear});
  seconds(0.25);
  // Halfway from red 0.2 to 1 is 0.6. Alpha goes from the 0 left by the fade to 1, so it stands at
  // 0.5.
  EXPECT_NEAR(text.color().r, 0.6f, 1e-5f);
  EXPECT_NEAR(text.color().a, 0.5f, 1e-5f);
  seconds(0.25);
  EXPECT_EQ(text.color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(TweenTest, FadeTakesOverFromARunningColourTween) {
  GameObject& label = object();
  auto& text = label.addComponent<TextMesh>();
  auto& probe = label.addComponent<TweenProbe>();
  Tween::colorTo(label, {1, 0, 0, 1}, {.duration = 1.5f, .onComplete = "Done"});
  seconds(0.5);
  Tween::fadeTo(label, 0, {.duration = 0.5f});
  // Runs to 2 s in all, past the 1.5 s at which the colour tween would have finished. Had it
  // survived, it would have called Done and brought alpha back to 1; a replaced tween must do
  // neither.
  seconds(1.5);
  EXPECT_EQ(probe.completions, 0);
  EXPECT_EQ(text.color().a, 0.0f);
}

}  // namespace
}  // namespace qm::test
