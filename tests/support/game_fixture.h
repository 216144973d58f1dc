#pragma once
// A fresh real engine per test, stepped frame by frame at the game's rate, with the presses a
// player makes, on a point or on an object found by its path: what the menu and the run
// fixtures share.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/game_object.h"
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

  // The live object at `path` from the top ("Parent/Child"), the last made when there are
  // several; the test fails when there is none.
  GameObject& object(const std::string& path) {
    GameObject* found = nullptr;
    for (const auto& candidate : engine_.world().objects())
      if (!candidate->destroyRequested() && pathOf(*candidate) == path) found = candidate.get();
    if (!found) ADD_FAILURE() << "no object " << path;
    return found ? *found : *engine_.world().objects().front();
  }
  static std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (Transform* p = o.transform().parent(); p; p = p->parent())
      path = p->gameObject().name() + "/" + path;
    return path;
  }
  // Where the object at `path` is on screen, in pixels.
  glm::vec2 pointOn(const std::string& path) {
    auto point = engine_.screenPointOf(object(path));
    EXPECT_TRUE(point.has_value()) << path;
    return point.value_or(glm::vec2(-1));
  }
  void pressAt(glm::vec2 p) {
    frame([p](Input& in) { in.mouseDown(p); });
  }
  void releaseAt(glm::vec2 p) {
    frame([p](Input& in) { in.mouseUp(p); });
  }
  // Press on the object at `path`, release on it the next frame.
  void tap(const std::string& path) {
    glm::vec2 p = pointOn(path);
    pressAt(p);
    releaseAt(p);
  }

  Engine engine_;
};

}  // namespace qm::test
