#include "run_interface/tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

namespace qm {
namespace {

constexpr double kFrame = 1.0 / 64;
constexpr int kPerSecond = 64;

bool near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; }
std::string text(glm::vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Elements live in a moved and scaled panel, so their local places are not world places.
class ScreenTweens : public ::testing::Test {
 protected:
  ScreenTweens() {
    panel_ = &engine_.world().createObject("Panel");
    panel_->transform().setPosition({10, -5, 0});
    panel_->transform().setLocalScale({2, 2, 1});
  }
  // An inactive element at `place` in the panel; activate it to play its animation.
  tweens& element(Tweenbuttons kind, float delay, glm::vec3 place = {3, 2, 0}) {
    GameObject& object = engine_.world().createObject("Element");
    object.transform().setParent(&panel_->transform());
    object.transform().setLocalPosition(place);
    object.setActive(false);
    tweens& t = object.addComponent<tweens>();
    t.buttonTween = kind;
    t.delayTime = delay;
    return t;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_.frame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(std::lround(s * kPerSecond))); }
  static glm::vec3 place(const tweens& t) { return t.transform().localPosition(); }

  Engine engine_{EngineConfig{}};
  GameObject* panel_ = nullptr;
};

TEST_F(ScreenTweens, EachKindWaitsOutItsDelayThenGoesHomeInOneSecondWithAnOvershoot) {
  const glm::vec3 home{3, 2, 0};
  // The jumps are world units along the element's own axes: half as much in the panel's
  // doubled scale.
  const struct {
    Tweenbuttons kind;
    glm::vec3 from;  // where it waits during the delay
    glm::vec3 to;
  } cases[] = {
      {Tweenbuttons::inGameEndScroller, home, {0, 0, 0}},
      {Tweenbuttons::slideToLeftSide, home + glm::vec3(-10, 0, 0), home},
      {Tweenbuttons::slideToRightSide, home + glm::vec3(10, 0, 0), home},
      {Tweenbuttons::bringToTop, home + glm::vec3(0, 20, 0), home},
      {Tweenbuttons::bringToDown, home + glm::vec3(0, -20, 0), home},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    tweens& t = element(c.kind, 0.5f);
    t.gameObject().setActive(true);
    EXPECT_TRUE(near(t.startPos, home)) << text(t.startPos);
    EXPECT_TRUE(near(place(t), c.from)) << text(place(t));
    seconds(0.5);
    EXPECT_TRUE(near(place(t), c.from)) << "waits out its delay: " << text(place(t));
    // easeInOutBack: it first backs away from home, and near the end runs past it.
    glm::vec3 way = glm::normalize(c.to - c.from);
    float least = 0, most = 0;
    for (int i = 0; i < kPerSecond; ++i) {
      frames(1);
      float along = glm::dot(place(t) - c.from, way);
      least = std::min(least, along);
      most = std::max(most, along);
    }
    float length = glm::length(c.to - c.from);
    EXPECT_LT(least, -0.02f * length);
    EXPECT_GT(most, 1.02f * length);
    EXPECT_TRUE(near(place(t), c.to)) << text(place(t));
    t.gameObject().setActive(false);
  }
}

TEST_F(ScreenTweens, SlidesGoAlongTheElementsOwnAxes) {
  tweens& t = element(Tweenbuttons::slideToRightSide, 0.0f);
  t.transform().setLocalEulerAngles({0, 0, 90});
  t.gameObject().setActive(true);
  // Its right points up the screen; the panel's scale of 2 halves the local step.
  EXPECT_TRUE(near(place(t), glm::vec3(3, 12, 0))) << text(place(t));
  seconds(1.0);
  EXPECT_TRUE(near(place(t), glm::vec3(3, 2, 0)));
}

TEST_F(ScreenTweens, HidingMidSlideSnapsHomeAndShowingAgainReplaysIt) {
  tweens& t = element(Tweenbuttons::slideToRightSide, 0.5f);
  GameObject& object = t.gameObject();
  object.setActive(true);
  seconds(0.9);
  object.setActive(false);
  EXPECT_TRUE(near(place(t), glm::vec3(3, 2, 0))) << text(place(t));
  // Shown again at once: the old slide must not keep pulling it while the new one waits.
  object.setActive(true);
  EXPECT_TRUE(near(place(t), glm::vec3(13, 2, 0))) << text(place(t));
  seconds(0.25);
  EXPECT_TRUE(near(place(t), glm::vec3(13, 2, 0))) << text(place(t));
  EXPECT_EQ(Tween::count(object), 1);
  seconds(1.25);
  EXPECT_TRUE(near(place(t), glm::vec3(3, 2, 0)));
}

TEST_F(ScreenTweens, AScrollerHiddenAfterScrollingStartsFromItsPlaceAgain) {
  tweens& t = element(Tweenbuttons::inGameEndScroller, 0.0f, {0, -30, 0});
  GameObject& object = t.gameObject();
  object.setActive(true);
  seconds(1.0);
  EXPECT_TRUE(near(place(t), glm::vec3(0)));
  object.setActive(false);
  EXPECT_TRUE(near(place(t), glm::vec3(0, -30, 0)));
  object.setActive(true);
  frames(1);
  EXPECT_LT(place(t).y, -29.0f) << "scrolls again from the start";

  // Moved while hidden: the new place is where it scrolls from (and snaps back to).
  object.setActive(false);
  object.transform().setLocalPosition({0, -60, 0});
  object.setActive(true);
  EXPECT_TRUE(near(t.startPos, glm::vec3(0, -60, 0)));
  seconds(0.5);
  object.setActive(false);
  EXPECT_TRUE(near(place(t), glm::vec3(0, -60, 0)));
}

TEST_F(ScreenTweens, AnUnknownKindOnlyRemembersItsPlace) {
  tweens& t = element(static_cast<Tweenbuttons>(7), 0.0f);
  t.gameObject().setActive(true);
  EXPECT_EQ(Tween::count(t.gameObject()), 0);
  t.transform().setLocalPosition({1, 1, 0});
  t.gameObject().setActive(false);
  EXPECT_TRUE(near(place(t), glm::vec3(3, 2, 0)));
}

TEST_F(ScreenTweens, TweenTestFreezesTheGameClockAndMovesOnRealTime) {
  GameObject& object = engine_.world().createObject("Mover");
  object.addComponent<TweenTest>();
  frames(1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  double frozenAt = Time::time();
  seconds(1.0);
  EXPECT_TRUE(near(object.transform().position(), glm::vec3(2, 0, 0)))
      << text(object.transform().position());
  EXPECT_EQ(Time::time(), frozenAt);
}

}  // namespace
}  // namespace qm
