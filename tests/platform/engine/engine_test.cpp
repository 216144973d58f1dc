// The frame's walk over the subsystems while game code adds more of them.
#include "platform/engine/engine.h"

#include <gmock/gmock.h>

#include "platform/tween/tween.h"
#include "support/recorder.h"

namespace qm::test {
namespace {

// Counts the frame steps it takes part in.
class StepCounter : public Subsystem {
 public:
  int beforeFrames = 0, frameEnds = 0;
  void beforeFrame(Runtime&) override { ++beforeFrames; }
  void frameEnd(Runtime&) override { ++frameEnds; }
};

// Adds many subsystems when a tween tells it to, as a first request for ads adds the ad system.
class SystemMaker : public Behaviour {
  QM_CLASS(SystemMaker)
 public:
  std::vector<StepCounter*> made;
  void MakeSystems() {
    // Enough to outgrow any list the engine reserved.
    for (int i = 0; i < 64; ++i) made.push_back(&Engine::current().addSubsystem<StepCounter>());
  }
  static void describe(ClassBuilder<SystemMaker>& c) {
    c.op("MakeSystems", &SystemMaker::MakeSystems);
  }
};

using EngineFrame = EngineTest;

TEST_F(EngineFrame, SubsystemAddedFromATweensCompletionJoinsTheFrameSafely) {
  GameObject& object = world().createObject("Maker");
  auto& maker = object.addComponent<SystemMaker>();
  Tween::moveBy(object, {1, 0, 0}, {.duration = 0.05f, .onComplete = "MakeSystems"});
  for (int i = 0; i < 10 && maker.made.empty(); ++i) frames(1);
  ASSERT_EQ(maker.made.size(), 64u);
  // Made in the tween step of the last frame: each took that frame's end, no beginning yet.
  for (StepCounter* counter : maker.made) {
    EXPECT_EQ(counter->beforeFrames, 0);
    EXPECT_EQ(counter->frameEnds, 1);
  }
  frames(1);
  for (StepCounter* counter : maker.made) {
    EXPECT_EQ(counter->beforeFrames, 1);
    EXPECT_EQ(counter->frameEnds, 2);
  }
}

}  // namespace
}  // namespace qm::test
