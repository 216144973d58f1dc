/*
 * Checks an orthographic camera's conversions between world and screen, its aspect ratio and its
 * layer mask. Each test gets a new engine with a 1920 by 1080 screen and one camera at (10, 2,
 * -10), and expected values follow from that position and a view 10 units high.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace qm::test {
namespace {

constexpr float kTolerance = 1e-3f;

void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    EngineConfig config;
    config.screenSize = {1920, 1080};
    engine = std::make_unique<Engine>(std::move(config));
    GameObject& object = engine->world().createObject("Main Camera");
    object.transform().setPosition({10, 2, -10});
    camera = &object.addComponent<Camera>();
    // The size is half the view's height, so the view spans y from -3 to 7.
    camera->setOrthographicSize(5);
  }
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
  struct Case {
    glm::vec3 world, screen;
  };
  // 1080 px for 10 units: 108 px per unit; the view is 17.78 units wide.
  const Case cases[] = {
      {{10, 2, 0}, {960, 540, 10}},                // the centre, 10 units in front
      {{10, 7, 5}, {960, 1080, 15}},               // top edge
      {{10, -3, 0}, {960, 0, 10}},                 // bottom edge
      {{10 - 16.0f / 9 * 5, 2, 0}, {0, 540, 10}},  // left edge
      {{11, 3, 0}, {960 + 108, 540 + 108, 10}},
  };
  for (const Case& c : cases) {
    // Each pair is checked both ways; the screen point's z carries the distance in front of the
    // camera, which the way back needs.
    expectNear(camera->worldToScreenPoint(c.world), c.screen);
    expectNear(camera->screenToWorldPoint(c.screen), c.world);
  }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
  EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-6f);
  engine->setScreenSize({1000, 1000});  // a resize
  EXPECT_NEAR(camera->aspect(), 1.0f, 1e-6f);
  // On a square screen the view is 10 by 10 around (10, 2), so it starts at x = 5 and ends at y =
  // 7.
  Rect view = camera->viewRect();
  EXPECT_NEAR(view.min.x, 5.0f, kTolerance);
  EXPECT_NEAR(view.max.y, 7.0f, kTolerance);
  camera->setAspect(2.0f);
  EXPECT_NEAR(camera->viewRect().size().x, 20.0f, kTolerance);
  // Resetting returns to the current screen's ratio of 1, not to the 16:9 the camera started with.
  camera->resetAspect();
  EXPECT_NEAR(camera->aspect(), 1.0f, 1e-6f);
}

TEST_F(CameraTest, RayThroughAScreenPointStartsOnTheNearPlaneAndLooksForward) {
  // 108 pixels right of the centre is one unit, hence x = 11.
  Ray ray = camera->screenPointToRay({960 + 108, 540});
  expectNear(ray.origin, {11, 2, -10 + camera->nearClipPlane()});
  expectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, CullingMaskHasOneBitPerLayer) {
  EXPECT_TRUE(camera->rendersLayer(0));
  EXPECT_TRUE(camera->rendersLayer(31));
  camera->setCullingMask(1 << 5);
  EXPECT_TRUE(camera->rendersLayer(5));
  EXPECT_FALSE(camera->rendersLayer(0));
  // Layers outside 0 to 31 have no bit in the mask and must give false.
  EXPECT_FALSE(camera->rendersLayer(32));
  EXPECT_FALSE(camera->rendersLayer(-1));
}

}  // namespace
}  // namespace qm::test
