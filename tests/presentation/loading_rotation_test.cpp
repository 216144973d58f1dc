#include "presentation/loading_rotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "support/frame_steps.h"

namespace qm {
namespace {

class Spinner : public ::testing::Test {
 protected:
  Spinner() {
    GameObject& eye = engine_.world().createObject("Main Camera");
    eye.transform().setPosition({0, 0, -10});
    eye.addComponent<Camera>().setOrthographicSize(5);
    spinner_ = &engine_.world().createObject("Spinner");
    spinner_->transform().setPosition({0, 40, 0});  // out of view
    spinner_->addComponent<Renderer>();
    rotation_ = &spinner_->addComponent<LoadingRotation>();
  }
  void frames(int count) { test::stepFrames(engine_, count); }
  // The local turn about z in (-180, 180].
  float turn() const { return std::remainder(spinner_->transform().localEulerAngles().z, 360.0f); }

  Engine engine_{EngineConfig{}};
  GameObject* spinner_ = nullptr;
  LoadingRotation* rotation_ = nullptr;
};

TEST_F(Spinner, TurnsOnlyOnceDrawnThenThreeDegreesAFrameForGood) {
  frames(10);
  EXPECT_FALSE(rotation_->turning());
  EXPECT_NEAR(turn(), 0.0f, 1e-4f);

  spinner_->transform().setPosition({0, 0, 0});
  frames(2);  // seen at the first visibility step; turning from the next frame
  ASSERT_TRUE(rotation_->turning());
  float before = turn();
  Time::setTimeScale(0);  // a fixed angle per rendered frame, game clock or not
  frames(10);
  EXPECT_NEAR(turn(), before - 30.0f, 1e-3f);

  spinner_->transform().setPosition({0, 40, 0});  // out of view again: it keeps turning
  frames(10);
  EXPECT_NEAR(turn(), before - 60.0f, 1e-3f);
}

TEST_F(Spinner, TurnsAboutItsOwnZAxis) {
  spinner_->transform().setPosition({0, 0, 0});
  spinner_->transform().setLocalEulerAngles({0, 30, 0});
  frames(2);
  glm::quat start = spinner_->transform().localRotation();
  frames(30);
  glm::quat expected = start * Transform::eulerToQuat({0, 0, -90});
  EXPECT_GT(std::abs(glm::dot(spinner_->transform().localRotation(), expected)), 0.99999f);
}

}  // namespace
}  // namespace qm
