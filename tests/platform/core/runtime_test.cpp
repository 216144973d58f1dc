// The runtime on its own, with no engine around it: what core and the engine systems reach
// through Runtime::current() works without anything from above.
#include "platform/core/runtime.h"

#include <gtest/gtest.h>

#include "platform/core/behaviour.h"

namespace qm::test {
namespace {

// Counts the frame steps it is handed, and which runtime it was handed.
class StepRecorder : public Subsystem {
 public:
  Runtime* seen = nullptr;
  int frameEnds = 0;
  void frameEnd(Runtime& runtime) override {
    seen = &runtime;
    ++frameEnds;
  }
};

class OtherSystem : public Subsystem {};

class FrameStepper : public Runtime {
 public:
  using Runtime::Runtime;
  void endFrame() { runSubsystems(&Subsystem::frameEnd); }
};

TEST(Runtime, StaticHelpersReadABareRuntime) {
  FrameStepper runtime({640, 360}, 5);
  EXPECT_EQ(&Runtime::current(), &runtime);
  runtime.clock().advance(0.02);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  Time::setTimeScale(0.5f);
  EXPECT_FLOAT_EQ(runtime.clock().timeScale, 0.5f);
  RandomSource sameSeed(5);
  EXPECT_EQ(Random::Range(0, 1000), sameSeed.range(0, 1000));
  EXPECT_EQ(runtime.screenSize(), glm::ivec2(640, 360));
  Application::Quit();
  EXPECT_TRUE(runtime.host().quitRequested());
}

TEST(Runtime, FindsItsSubsystemsByTypeAndHandsThemItself) {
  FrameStepper runtime;
  EXPECT_EQ(runtime.subsystem<StepRecorder>(), nullptr);
  StepRecorder& recorder = runtime.addSubsystem<StepRecorder>();
  EXPECT_EQ(runtime.subsystem<StepRecorder>(), &recorder);
  EXPECT_EQ(runtime.subsystem<OtherSystem>(), nullptr);
  runtime.endFrame();
  EXPECT_EQ(recorder.frameEnds, 1);
  EXPECT_EQ(recorder.seen, &runtime);
}

TEST(Runtime, IsCurrentOnlyWhileItLives) {
  {
    Runtime runtime;
    EXPECT_EQ(Runtime::currentOrNull(), &runtime);
  }
  EXPECT_EQ(Runtime::currentOrNull(), nullptr);
}

}  // namespace
}  // namespace qm::test
