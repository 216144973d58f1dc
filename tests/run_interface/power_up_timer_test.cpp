#include "run_interface/power_up_timer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/text_mesh.h"

namespace qm {
namespace {

constexpr double kFrame = 1.0 / 64;  // exact in binary: 10 s of game time is 640 frames
constexpr int kPerSecond = 64;

MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-3f; }

// The display sits in a scaled, moved HUD, so its local and world places differ.
class CountdownDisplay : public ::testing::Test {
 protected:
  static constexpr glm::vec3 kInView{6, 4, 0};
  // Where the display waits out of view, written out here rather than read from PowerUpTimer so
  // that a changed constant fails these tests instead of moving with them.
  static constexpr glm::vec3 kHidden{-200, 0, 0};

  // The static outlives a test, so it is cleared before the new timer exists. The display stays
  // inactive until its place, text and scaler are set, because the timer has its in-view place
  // recorded as soon as it is switched on.
  CountdownDisplay() {
    PowerUpTimer::staticInst = nullptr;
    GameObject& hud = engine_.world().createObject("HUD");
    hud.transform().setPosition({100, 50, 0});
    hud.transform().setLocalScale({2, 2, 1});
    display_ = &engine_.world().createObject("PowerUpTimer");
    display_->transform().setParent(&hud.transform());
    display_->transform().setLocalPosition(kInView);
    display_->setActive(false);
    scaler_ = &engine_.world().createObject("scaler");
    scaler_->transform().setParent(&display_->transform());
    GameObject& number = engine_.world().createObject("countDown");
    number.transform().setParent(&display_->transform());
    timer_ = &display_->addComponent<PowerUpTimer>();
    timer_->countDown = &number.addComponent<TextMesh>();
    timer_->scaler = scaler_;
    display_->setActive(true);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_.frame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(std::lround(s * kPerSecond))); }
  std::string shown() const { return timer_->countDown->text(); }
  glm::vec3 place() const { return display_->transform().localPosition(); }
  // How far the scaler's world turn about z is from `degrees`, the short way round.
  float turnFrom(float degrees) const {
    // remainder brings the difference into -180 to 180, so 359.9995 degrees counts as 0.0005 away
    // from 0, not as almost a full turn.
    return std::abs(std::remainder(scaler_->transform().eulerAngles().z - degrees, 360.0f));
  }

  Engine engine_{EngineConfig{}};
  GameObject* display_ = nullptr;
  GameObject* scaler_ = nullptr;
  PowerUpTimer* timer_ = nullptr;
};

TEST_F(CountdownDisplay, WaitsHiddenThenCountsTwentySecondsOfGameTimeAndSlidesOut) {
  EXPECT_THAT(timer_->StartPosition, Near(kInView));
  EXPECT_EQ(PowerUpTimer::staticInst.get(), nullptr) << "published in its start step";
  seconds(1.0);
  EXPECT_EQ(PowerUpTimer::staticInst.get(), timer_);
  EXPECT_THAT(place(), Near(kHidden));

  PowerUpTimer::staticInst->startCountDown(20);
  // Game seconds since the start, and the number on show (halves go to the even neighbour).
  const struct {
    double at;
    const char* text;
  } cases[] = {{1.0 / 64, "20"}, {0.5, "20"}, {1.5, "18"}, {10, "10"},
               {10.5, "10"},     {11.5, "8"}, {19.5, "0"}, {19.75, "0"}};
  double now = 0;
  for (const auto& c : cases) {
    seconds(c.at - now);
    now = c.at;
    EXPECT_EQ(shown(), c.text) << "at " << c.at << " s";
    if (c.at >= 0.5) {
      EXPECT_THAT(place(), Near(kInView)) << "slid in, in local space";
    }
  }
  seconds(20 - now);
  EXPECT_EQ(shown(), "0");
  EXPECT_THAT(place(), Near(kInView)) << "the slide-out starts at 20 s";
  frames(1);
  EXPECT_NE(place(), kInView);
  seconds(1.0);
  EXPECT_THAT(place(), Near(kHidden));
  EXPECT_LT(turnFrom(180), 1e-3f);
  EXPECT_EQ(shown(), "0") << "the text keeps showing 0";
}

TEST_F(CountdownDisplay, APausedGameHoldsTheNumber) {
  frames(1);
  timer_->startCountDown(20);
  seconds(4.0);
  EXPECT_EQ(shown(), "16");
  Time::setTimeScale(0);
  seconds(30.0);
  EXPECT_EQ(shown(), "16");
  Time::setTimeScale(1);
  seconds(6.0);
  EXPECT_EQ(shown(), "10");
}

TEST_F(CountdownDisplay, ACountdownRightAfterTheLastSnapsTheScalerBackFirst) {
  frames(1);
  timer_->startCountDown(1);
  seconds(1.0 + 0.4);  // the half turn takes 0.3 s
  EXPECT_LT(turnFrom(180), 1e-3f);
  timer_->startCountDown(20);
  frames(1);
  EXPECT_LT(turnFrom(0), 1e-3f);
  EXPECT_EQ(shown(), "20");
}

TEST_F(CountdownDisplay, HiddenByAPauseItKeepsItsPlaceAndCarriesOnWithTheTimeLeft) {
  frames(1);
  timer_->startCountDown(20);
  seconds(5.0);
  // The pause: time stands still and the interface hides the display.
  Time::setTimeScale(0);
  display_->setActive(false);
  seconds(3.0);
  Time::setTimeScale(1);
  display_->setActive(true);
  EXPECT_THAT(timer_->StartPosition, Near(kInView)) << "its in-view place is not forgotten";
  seconds(0.5);
  EXPECT_THAT(place(), Near(kInView));
  EXPECT_EQ(shown(), "14");
  seconds(14.5);
  EXPECT_EQ(shown(), "0");
  seconds(1.0);
  EXPECT_THAT(place(), Near(kHidden));

  // Hidden again while out of view: the next countdown still comes into view.
  display_->setActive(false);
  display_->setActive(true);
  frames(1);
  timer_->startCountDown(20);
  seconds(0.5);
  EXPECT_THAT(place(), Near(kInView));
  EXPECT_EQ(timer_->secondsLeft(), 19.5f);
}

TEST_F(CountdownDisplay, ACountdownAskedForWhileHiddenShowsOnceTheDisplayIsBack) {
  frames(1);
  display_->setActive(false);
  LogCapture log;
  timer_->startCountDown(20);
  EXPECT_EQ(log.lines().size(), 1u);
  seconds(8.0);
  display_->setActive(true);
  seconds(2.0);
  EXPECT_EQ(shown(), "10");
  EXPECT_THAT(place(), Near(kInView));

  // One that ran out while hidden shows 0 and stays out of view.
  display_->setActive(false);
  seconds(12.0);
  display_->setActive(true);
  EXPECT_EQ(shown(), "0");
  EXPECT_EQ(timer_->secondsLeft(), 0.0f);
  seconds(1.0);
  EXPECT_THAT(place(), Near(kHidden));
}

TEST_F(CountdownDisplay, ANewCountdownReplacesOneStillRunning) {
  frames(1);
  timer_->startCountDown(20);
  seconds(5.0);
  timer_->startCountDown(20);
  seconds(15.5);  // past the end of the first
  EXPECT_EQ(shown(), "4") << "only the new countdown writes the text";
  EXPECT_THAT(place(), Near(kInView)) << "and the old one's end slides nothing out";
  seconds(4.5);
  EXPECT_EQ(shown(), "0");
  seconds(1.0);
  EXPECT_THAT(place(), Near(kHidden));
}

TEST_F(CountdownDisplay, NoTimeOrLessStillSlidesInAndEndsAtZero) {
  frames(1);
  timer_->startCountDown(-3);
  frames(1);
  EXPECT_EQ(shown(), "0");
  EXPECT_EQ(timer_->secondsLeft(), 0.0f);
  seconds(1.1);
  EXPECT_THAT(place(), Near(kHidden));
}

}  // namespace
}  // namespace qm
