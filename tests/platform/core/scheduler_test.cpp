#include "platform/core/scheduler.h"

#include <gmock/gmock.h>

#include "support/recorder.h"

namespace qm::test {
namespace {

using Schedules = EngineTest;

TEST_F(Schedules, InvokeFiresOnceAtItsTimeOnTheGameClock) {
  auto& r = world().createObject("A").addComponent<Recorder>();
  r.invoke("Hit", 0.5f);
  frames(29);
  EXPECT_EQ(r.hits, 0);
  frames(1);  // the clock reads 0.5 after 30 frames of 1/60 s
  EXPECT_EQ(r.hits, 1);
  frames(120);
  EXPECT_EQ(r.hits, 1);
}

TEST_F(Schedules, RepeatingFiresAfterDelayThenEveryPeriod) {
  auto& r = world().createObject("A").addComponent<Recorder>();
  r.invokeRepeating("Hit", 0.5f, 1.4f);
  struct Case {
    int frame;
    int hits;
  };
  // 0.5 s, 1.9 s, 3.3 s, 4.7 s.
  int at = 0;
  for (Case c :
       {Case{29, 0}, Case{30, 1}, Case{113, 1}, Case{114, 2}, Case{198, 3}, Case{282, 4}}) {
    frames(c.frame - at);
    at = c.frame;
    EXPECT_EQ(r.hits, c.hits) << "after frame " << c.frame;
  }
}

TEST_F(Schedules, TimeScaleZeroHoldsSchedulesButNotTheFrame) {
  auto& r = world().createObject("A").addComponent<Recorder>();
  auto& repeating = world().createObject("B").addComponent<Recorder>();
  r.invoke("Hit", 0.5f);
  repeating.invokeRepeating("Hit", 0.1f, 0.2f);
  frames(15);
  EXPECT_EQ(repeating.hits, 1);  // at 0.1 s
  Time::setTimeScale(0.0f);
  repeating.invokeRepeating("Hit", 0.1f, 0.2f);  // made while paused: waits for the clock too
  takeJournal();
  frames(600);
  EXPECT_EQ(r.hits, 0);
  EXPECT_EQ(repeating.hits, 1);
  EXPECT_EQ(takeJournal().size(), 2400u);  // update and lateUpdate still ran every frame
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  Time::setTimeScale(1.0f);
  frames(15);  // the clock reads 0.5: the first schedule is at 0.3 and 0.5, the second at 0.35
  EXPECT_EQ(r.hits, 1);
  EXPECT_EQ(repeating.hits, 4);
}

TEST_F(Schedules, ScheduleEndsWithItsObjectAndSurvivesDeactivation) {
  GameObject& a = world().createObject("A");
  auto& r = a.addComponent<Recorder>();
  r.invokeRepeating("Hit", 0.1f, 0.1f);
  a.setActive(false);
  frames(7);
  EXPECT_EQ(r.hits, 1);  // never cancelled: an inactive object's schedule still runs
  world().destroy(a);
  frames(2);  // dropped at the first firing check after the removal
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(Schedules, UnknownOperationIsOneLogLine) {
  LogCapture log;
  auto& r = world().createObject("A").addComponent<Recorder>();
  r.invoke("Missing", 0.1f);
  EXPECT_TRUE(log.contains("Recorder has no operation named Missing"));
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(Schedules, DelayedDestroyWaitsOnTheGameClock) {
  GameObject& a = world().createObject("A");
  Ref<GameObject> handle(a);
  world().destroy(a, 1.0f);
  frames(59);
  EXPECT_TRUE(handle);
  frames(1);
  EXPECT_FALSE(handle);
}

TEST_F(Schedules, LongFrameCatchesUpEveryMissedPeriodInOrder) {
  auto& r = world().createObject("A").addComponent<Recorder>();
  r.invokeRepeating("Hit", 0.02f, 0.02f);
  engine().frame(0.5);  // one long frame, cut to the longest step (0.1 s)
  EXPECT_EQ(r.hits, 5);
}

TEST_F(Schedules, PeriodFarShorterThanAFrameLagsInsteadOfStallingIt) {
  auto& r = world().createObject("A").addComponent<Recorder>();
  r.invokeRepeating("Hit", 0.0f, 1e-7f);  // some 167000 periods a frame
  frames(1);
  const int first = r.hits;
  EXPECT_GT(first, 1);
  EXPECT_LE(first, 1000);  // the most one frame fires a repeating call
  frames(1);
  EXPECT_GT(r.hits, first);  // lagging, not stopped
  EXPECT_LE(r.hits, 2000);
}

TEST_F(Schedules, PeriodTooSmallToMoveTheDueTimeOnIsRefused) {
  LogCapture log;
  auto& r = world().createObject("A").addComponent<Recorder>();
  r.invokeRepeating("Hit", 2.0f, 1e-20f);  // 2 + 1e-20 is 2 in a double
  EXPECT_TRUE(
      log.contains("Recorder.Hit repeats every 1e-20 s, too little to move on from 2 s; it is "
                   "not scheduled"));
  EXPECT_EQ(engine().scheduler().size(), 0u);
  frames(150);  // past the due time: the frame comes back, nothing fires
  EXPECT_EQ(r.hits, 0);
}

}  // namespace
}  // namespace qm::test
