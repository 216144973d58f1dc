/*
 * Runs tweens frame by frame and checks where the object is, how often callbacks ran and how many
 * tweens are left. A test starts tweens through the static Tween calls and advances the clock with
 * frames or seconds, at 60 frames to the second, so durations translate into frame counts.
 * Callbacks are given by name and answered by a behaviour such as TweenProbe, on the tweened
 * object or on a separate target. Timing and loops come first, then the rules by which tweens
 * replace or end one another, then the callbacks.
 */
#include "platform/tween/tween_system.h"

#include <gmock/gmock.h>

#include "platform/tween/tween.h"
#include "tween_probe.h"

namespace qm::test {
namespace {

using TweenTiming = TweenTest;
using TweenRules = TweenTest;
using TweenCalls = TweenTest;

// Falls twice: once by its start tween and again when that one completes.
class Faller : public Behaviour {
  QM_CLASS(Faller)
 public:
  int falls = 0;
  void start() override { drop({1, -2, 0}); }
  void playerFalling() {
    // Must be raised before drop: with falls at 1 the new tween no longer names playerFalling, so
    // the chain ends after the second drop. Left at 0, the object would go on falling.
    ++falls;
    drop({0, -2, 0});
  }
  void drop(glm::vec3 by) {
    // moveTo takes a destination, so the offset is added to the position at the time of the call.
    Tween::moveTo(gameObject(), transform().position() + by,
                  {.duration = 0.2f, .onComplete = falls == 0 ? "playerFalling" : ""});
  }
  static void describe(ClassBuilder<Faller>& c) { c.op("playerFalling", &Faller::playerFalling); }
};

// Starts a countdown from its first update.
class Countdown : public Behaviour {
  QM_CLASS(Countdown)
 public:
  bool started = false;
  void update() override {
    // Without this guard each frame would add one more countdown, as value tweens do not replace
    // one another.
    if (started) return;
    started = true;
    Tween::valueTo(gameObject(), 20, 0,
                   {.duration = 20, .easing = Ease::linear, .onUpdate = "Show"});
  }
};

TEST_F(TweenTiming, EndsInTheFrameItsDurationRunsOut) {
  GameObject& o = object();
  auto& probe = o.addComponent<TweenProbe>();
  Tween::moveTo(o, {10, 0, 0}, {.duration = 0.5f, .easing = Ease::linear, .onComplete = "Done"});
  // 29 frames are 0.483 s, just short of the 0.5 s duration.
  frames(29);
  EXPECT_EQ(probe.completions, 0);
  EXPECT_LT(o.transform().position().x, 10.0f);
  frames(1);  // the clock reads 0.5 after 30 frames
  EXPECT_EQ(probe.completions, 1);
  // Exact equality: the last step must put the object on the target itself, not on a rounded value
  // near it.
  EXPECT_EQ(o.transform().position().x, 10.0f);
  frames(60);
  EXPECT_EQ(probe.completions, 1);
  EXPECT_EQ(tweens().size(), 0u);
}

TEST_F(TweenTiming, DelayWaitsAndTheStartIsTakenWhenItEnds) {
  // A screen element jumps aside at once, waits out the delay there, then slides back.
  GameObject& o = object();
  o.transform().setLocalPosition({20, 0, 0});
  Tween::moveTo(o, {0, 0, 0},
                {.duration = 1, .delay = 0.5f, .easing = Ease::linear, .space = Space::Self});
  frames(10);
  EXPECT_EQ(o.transform().localPosition().x, 20.0f);
  o.transform().setLocalPosition({30, 0, 0});  // moved while the tween waits
  frames(20);  // the delay runs out in this last frame: the slide starts from where it is now
  // 10 + 20 frames make up the 0.5 s delay. The slide is at progress 0 here, so the object is
  // still at 30; half a duration later it is at 15.
  EXPECT_NEAR(o.transform().localPosition().x, 30.0f, 1e-4f);
  seconds(0.5);
  EXPECT_NEAR(o.transform().localPosition().x, 15.0f, 1e-3f);
  seconds(0.5);
  EXPECT_EQ(o.transform().localPosition().x, 0.0f);
}

TEST_F(TweenTiming, ZeroDurationJumpsToTheEndAtTheFirstStep) {
  GameObject& scaler = object();
  auto& probe = scaler.addComponent<TweenProbe>();
  Tween::rotateTo(scaler, {0, 0, 180}, {.duration = 0.3f});
  seconds(0.1);
  // A duration of 0 leaves no interval to divide progress by; the tween has to reach its end in
  // one step and still report completion.
  Tween::rotateTo(scaler, {0, 0, 0}, {.duration = 0, .onComplete = "Done"});
  frames(1);
  EXPECT_TRUE(sameRotation(scaler.transform().rotation(), euler(0, 0, 0)));
  EXPECT_EQ(probe.completions, 1);
  seconds(0.5);  // the half turn it replaced does not come back
  EXPECT_TRUE(sameRotation(scaler.transform().rotation(), euler(0, 0, 0)));
}

TEST_F(TweenTiming, LoopStartsOverEveryPassAndCompletesEachOne) {
  GameObject& o = object();
  auto& probe = o.addComponent<TweenProbe>();
  Tween::moveTo(
      o, {10, 0, 0},
      {.duration = 0.5f, .easing = Ease::linear, .loop = LoopType::loop, .onComplete = "Done"});
  // Each pass is 30 frames, checked at its middle and its end. At the end the position is 0, not
  // 10, because the step that completes a pass already shows the start of the next one.
  for (int pass = 0; pass < 4; ++pass) {
    seconds(0.25);
    EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-3f) << "pass " << pass;
    seconds(0.25);
    EXPECT_EQ(probe.completions, pass + 1);
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-3f);  // back at the start, going again
  }
  EXPECT_EQ(Tween::count(o), 1);
}

TEST_F(TweenTiming, PingPongSwingsBetweenStartAndTargetForEver) {
  // The laser beam swells to its target scale and back to its template scale.
  GameObject& beam = object();
  beam.transform().setLocalScale({1, 1, 1});
  Tween::scaleTo(beam, {23, 2, 0.7f},
                 {.duration = 0.7f, .easing = Ease::linear, .loop = LoopType::pingPong});
  // duration covers one way only, so there and back takes 1.4 s, or 84 frames. The middle is (12,
  // 1.5, 0.85), passed once in each direction.
  const glm::vec3 start(1, 1, 1), target(23, 2, 0.7f), middle = (start + target) * 0.5f;
  for (int swing = 0; swing < 3; ++swing) {
    SCOPED_TRACE(swing);
    seconds(0.35);
    EXPECT_NEAR(glm::distance(beam.transform().localScale(), middle), 0.0f, 1e-3f);
    seconds(0.35);
    EXPECT_NEAR(glm::distance(beam.transform().localScale(), target), 0.0f, 1e-3f);
    seconds(0.35);
    EXPECT_NEAR(glm::distance(beam.transform().localScale(), middle), 0.0f, 1e-3f);
    seconds(0.35);
    EXPECT_NEAR(glm::distance(beam.transform().localScale(), start), 0.0f, 1e-3f);
  }
}

TEST_F(TweenTiming, RotateAddWithLoopTurnsContinuously) {
  GameObject& shield = object();
  shield.transform().setEulerAngles({0, 0, 15});
  Tween::rotateAdd(shield, {0, 0, -360},
                   {.duration = 0.5f, .easing = Ease::linear, .loop = LoopType::loop});
  // A quarter pass is a quarter turn, in every pass, the turn carrying on across pass ends.
  for (int quarter = 1; quarter <= 12; ++quarter) {
    // Integer division gives 7, plus 1 for odd quarters: 8 frames, then 7. An exact quarter would
    // be 7.5 frames, so only the even ones are compared.
    frames(15 / 2 + (quarter % 2));  // 7 or 8 frames, 15 per two quarters
    if (quarter % 2 == 0) {
      // After two quarters z is 15 - 180 = -165; after four it is -345, the same orientation as
      // 15. sameRotation compares orientations, so whole turns need no wrapping.
      float z = 15.0f - 180.0f * (quarter / 2);
      EXPECT_TRUE(sameRotation(shield.transform().rotation(), euler(0, 0, z), 1e-4f))
          << "after " << quarter << " eighths";
    }
  }
  // With its own curve each pass still ends where it began: one whole turn per pass.
  GameObject& eased = object("Eased");
  Tween::rotateAdd(eased, {0, 0, -360}, {.duration = 0.5f, .loop = LoopType::loop});
  frames(15);
  EXPECT_FALSE(sameRotation(eased.transform().rotation(), euler(0, 0, 0)));
  frames(15);
  EXPECT_TRUE(sameRotation(eased.transform().rotation(), euler(0, 0, 0), 1e-4f));
  frames(30);
  EXPECT_TRUE(sameRotation(eased.transform().rotation(), euler(0, 0, 0), 1e-4f));
}

TEST_F(TweenTiming, TimeScaleZeroHoldsGameClockTweensButNotRealTimeOnes) {
  GameObject& game = object("Game");
  GameObject& real = object("Real");
  GameObject& shaken = object("Shaken");
  auto& probe = game.addComponent<TweenProbe>();
  Tween::moveTo(game, {2, 0, 0}, {});
  Tween::valueTo(game, 20, 0, {.duration = 20, .easing = Ease::linear, .onUpdate = "Show"});
  Tween::shakePosition(shaken, {1, 1, 1}, {.duration = 2});
  frames(6);
  Time::setTimeScale(0);
  Tween::moveTo(real, {2, 0, 0}, {.realTime = true});
  // One frame at scale 0 passes before the values are noted, so they are taken from an already
  // held clock.
  frames(1);
  const glm::vec3 held = game.transform().position(), shake = shaken.transform().position();
  const std::size_t shown = probe.values.size();
  // 90 frames are 1.5 s of real time, in which the real-time move has to finish.
  frames(90);
  EXPECT_EQ(game.transform().position(), held);
  EXPECT_EQ(shaken.transform().position(), shake);  // a held shake does not jitter either
  EXPECT_EQ(probe.values.size(), shown);            // the countdown's number stands still
  EXPECT_EQ(real.transform().position(), glm::vec3(2, 0, 0));
  Time::setTimeScale(1);
  seconds(1);
  EXPECT_EQ(game.transform().position(), glm::vec3(2, 0, 0));
  EXPECT_GT(probe.values.size(), shown);
}

TEST_F(TweenRules, NewerTweenOfTheSameKindTakesOver) {
  // The dead player is pulled down again every frame: only the last pull reaches its end.
  GameObject& player = object("Player");
  auto& probe = player.addComponent<TweenProbe>();
  Tween::rotateAdd(player, {0, 0, 90}, {.duration = 0.5f, .onComplete = "Tick"});
  for (int i = 0; i < 10; ++i) {
    Tween::moveTo(player, player.transform().position() + glm::vec3(1, -2, 0),
                  {.duration = 0.2f, .onComplete = "Done"});
    frames(1);
    // One rotation and one move: the new pull has taken the old one's place by the end of its
    // first frame.
    EXPECT_EQ(Tween::count(player), 2);
  }
  EXPECT_EQ(probe.completions, 0);
  const glm::vec3 last = player.transform().position();
  seconds(0.2);
  // A pull lasts 12 frames. Had the older ones kept running, they would have completed in this
  // time as well and the count would be above 1.
  EXPECT_EQ(probe.completions, 1);
  EXPECT_GT(glm::distance(player.transform().position(), last), 0.5f);
  // Another kind on the same object ran on beside them.
  seconds(0.3);
  EXPECT_EQ(probe.updates, 1);
  EXPECT_TRUE(sameRotation(player.transform().rotation(), euler(0, 0, 90)));
}

TEST_F(TweenRules, TakeOverWaitsUntilTheNewerTweenBegins) {
  GameObject& o = object();
  auto& probe = o.addComponent<TweenProbe>();
  Tween::moveTo(o, {10, 0, 0}, {.duration = 1, .easing = Ease::linear, .onComplete = "Done"});
  Tween::moveTo(o, {-10, 0, 0}, {.duration = 0.5f, .delay = 0.5f, .easing = Ease::linear});
  seconds(0.4);
  EXPECT_NEAR(o.transform().position().x, 4.0f, 1e-3f);  // the older one still moves it
  seconds(0.1);
  const float from = o.transform().position().x;
  // The tolerance covers one frame of the older tween, 10 / 60 = 0.17, because the handover may
  // fall on either side of its last step.
  EXPECT_NEAR(from, 5.0f, 0.2f);
  seconds(0.5);
  EXPECT_EQ(o.transform().position().x, -10.0f);
  // The older tween's full second has passed by now; it was replaced halfway, so it must not
  // report completion.
  EXPECT_EQ(probe.completions, 0);
}

TEST_F(TweenRules, ValueTweensRunSideBySide) {
  GameObject& o = object();
  auto& probe = o.addComponent<TweenProbe>();
  Tween::valueTo(o, 0, 1, {.duration = 0.5f, .onComplete = "Done"});
  frames(10);
  Tween::valueTo(o, 0, 1, {.duration = 0.5f, .onComplete = "Done"});
  // The two overlap, the second starting 10 frames into the first one's 30. Both must finish,
  // unlike two moves of one object.
  seconds(1);
  EXPECT_EQ(probe.completions, 2);
}

TEST_F(TweenRules, RemovingTheObjectStopsItsTweensWithoutCompletion) {
  GameObject& enemy = object("Enemy");
  GameObject& watcher = object("Watcher");
  auto& probe = watcher.addComponent<TweenProbe>();
  Tween::moveTo(enemy, {15, 4, 0},
                {.duration = 0.2f, .onComplete = "Done", .onCompleteTarget = watcher});
  Tween::rotateAdd(enemy, {0, 0, -360}, {.duration = 1.5f, .loop = LoopType::loop});
  frames(3);
  world().destroy(enemy);
  seconds(2);
  EXPECT_EQ(probe.completions, 0);
  EXPECT_EQ(tweens().size(), 0u);
}

TEST_F(TweenRules, DeactivationStopsTweensForGood) {
  GameObject& panel = object("Panel");
  GameObject& display = object("Display");
  display.transform().setParent(&panel.transform());
  auto& probe = display.addComponent<TweenProbe>();
  Tween::moveTo(
      display, {-200, 0, 0},
      {.duration = 1, .easing = Ease::linear, .space = Space::Self, .onComplete = "Done"});
  Tween::valueTo(display, 20, 0, {.duration = 20, .onUpdate = "Show"});
  seconds(0.5);
  panel.setActive(false);  // the parent going inactive counts too
  frames(1);
  const glm::vec3 stopped = display.transform().localPosition();
  EXPECT_EQ(Tween::count(display), 0);
  // Activation must not revive anything: deactivating ended the tweens instead of pausing them.
  panel.setActive(true);
  seconds(1);
  EXPECT_EQ(display.transform().localPosition(), stopped);
  EXPECT_EQ(probe.completions, 0);
  EXPECT_EQ(Tween::count(display), 0);

  // Hidden and shown again between two steps: the slide of the earlier showing is over too.
  TweenId slide = Tween::moveTo(display, {0, 0, 0}, {.duration = 1, .onComplete = "Done"});
  seconds(0.5);
  const glm::vec3 midway = display.transform().localPosition();
  panel.setActive(false);
  // No frame runs between the two calls, so a system that only looked at the active flag during
  // its step would see nothing change. The tween must be over at once.
  panel.setActive(true);
  EXPECT_FALSE(Tween::isRunning(slide));
  EXPECT_EQ(Tween::count(display), 0);
  seconds(1);
  EXPECT_EQ(display.transform().localPosition(), midway);
  EXPECT_EQ(probe.completions, 0);
}

TEST_F(TweenRules, StartingOnAnInactiveObjectIsALogLine) {
  LogCapture log;
  GameObject& o = object("Hidden");
  o.setActive(false);
  TweenId id = Tween::moveTo(o, {1, 0, 0});
  EXPECT_FALSE(id);
  EXPECT_FALSE(Tween::isRunning(id));
  EXPECT_THAT(log.lines(), testing::ElementsAre("tween on inactive object \"Hidden\" not started"));
}

TEST_F(TweenRules, StopByIdByObjectAndByName) {
  GameObject& rays = object("Rays");
  GameObject& other = object("Other");
  TweenId grow = Tween::scaleTo(rays, {4, 6, 2}, {.name = "raysTween"});
  TweenId spin = Tween::rotateAdd(rays, {0, 0, 90});
  TweenId move = Tween::moveTo(other, {1, 1, 1}, {.name = "raysTween"});
  TweenId fade = Tween::punchScale(other, {1, 1, 1});
  frames(1);
  // A name reaches across objects: this ends grow on rays and move on other, and leaves the
  // unnamed tweens alone.
  Tween::stopByName("raysTween");
  EXPECT_FALSE(Tween::isRunning(grow));
  EXPECT_FALSE(Tween::isRunning(move));
  EXPECT_TRUE(Tween::isRunning(spin));
  Tween::stop(spin);
  EXPECT_FALSE(Tween::isRunning(spin));
  EXPECT_EQ(Tween::count(rays), 0);
  Tween::stop(other);
  EXPECT_FALSE(Tween::isRunning(fade));
  const glm::vec3 scale = rays.transform().localScale();
  seconds(1);
  EXPECT_EQ(rays.transform().localScale(), scale);  // stopped where it was
}

TEST_F(TweenCalls, CompletionRunsOnItsTargetAndNothingAnsweringIsSilent) {
  LogCapture log;
  GameObject& fade = object("WhiteFadeOut");  // nothing on it answers
  GameObject& ui = object("UI");
  auto& probe = ui.addComponent<TweenProbe>();
  Tween::scaleTo(fade, {2, 2, 2},
                 {.duration = 0.5f, .onUpdate = "Tick", .onComplete = "reseumeWorldGameplay"});
  Tween::scaleTo(ui, {2, 2, 2}, {.duration = 0.5f, .onComplete = "Done"});
  Tween::moveTo(fade, {1, 0, 0},
                {.duration = 0.5f,
                 .onUpdate = "Tick",
                 .onComplete = "Done",
                 .onCompleteTarget = ui,
                 .onUpdateTarget = ui});
  seconds(0.5);
  // One from ui's own scale tween and one from fade's move, redirected to ui.
  EXPECT_EQ(probe.completions, 2);
  // Only the move sends Tick to ui, once in each of its 30 frames. The scale tween calls the same
  // name on fade, where nothing answers, and adds nothing.
  EXPECT_EQ(probe.updates, 30);  // one per step
  EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(TweenCalls, ACompletionMayStartTheNextTweenOfTheSameKind) {
  GameObject& player = object("Player");
  player.transform().setPosition({3, 5, 0});
  auto& faller = player.addComponent<Faller>();
  seconds(0.5);
  EXPECT_EQ(faller.falls, 1);
  // From (3, 5) the first drop leads to (4, 3) and the second to (4, 1). Two drops take 24 of the
  // 30 frames, so both are done.
  EXPECT_NEAR(glm::distance(player.transform().position(), glm::vec3(4, 1, 0)), 0, 1e-5f);
}

TEST_F(TweenCalls, ATweenStartedInAnUpdateHandsOverItsStartValueThatFrame) {
  GameObject& timer = object("PowerUpTimer");
  auto& probe = timer.addComponent<TweenProbe>();
  timer.addComponent<Countdown>();
  frames(1);
  // A single value of 20: the tween takes its first step in the frame that started it, at progress
  // 0.
  EXPECT_THAT(probe.values, testing::ElementsAre(20.0f));
  seconds(10);
  EXPECT_NEAR(probe.values.back(), 10.0f, 1e-3f);
  seconds(10);
  // 1200 frames after the first one the 20 s are over. The last value is exactly 0, and nothing
  // more is sent afterwards.
  EXPECT_EQ(probe.values.back(), 0.0f);
  const std::size_t shown = probe.values.size();
  seconds(1);
  EXPECT_EQ(probe.values.size(), shown);
}

}  // namespace
}  // namespace qm::test
