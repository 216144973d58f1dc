#pragma once
// A fresh real engine per test, stepped frame by frame at the game's rate, with the presses a
// player makes: what the menu and the run fixtures share.
#include <gtest/gtest.h>

#include <utility>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "support/frame_steps.h"

namespace qm::test {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = test::kFrame;

  explicit GameFixture(EngineConfig config) : engine_(std::move(config)) {}

  // One frame; `feed` puts this frame's input in.
  template <class Feed>
  void frame(Feed&& feed) {
    stepFrame(engine_, std::forward<Feed>(feed));
  }
  void frame() { stepFrame(engine_); }
  void frames(int count) { stepFrames(engine_, count); }
  void seconds(double s) { stepSeconds(engine_, s); }
  // A key pressed in one frame and released in the next.
  void key(Key k) {
    frame([k](Input& in) { in.keyDown(k); });
    frame([k](Input& in) { in.keyUp(k); });
  }
  double now() const { return const_cast<Engine&>(engine_).clock().time; }

  Engine engine_;
};

}  // namespace qm::test
