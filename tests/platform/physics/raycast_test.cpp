#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace qm::test {
namespace {

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, ReportsTheFirstColliderAlongTheRay) {
  BoxCollider& nearBox = box("Near", {3, 0, 0}, {1, 1});
  box("Far", {6, 0, 0}, {1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0.2f, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, &nearBox);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.point.y, 0.2f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

  // Triggers count; a mask without the near box's layer sees past it; the length limits.
  nearBox.setTrigger(true);
  ASSERT_TRUE(Physics::raycast({0, 0.2f, 0}, {2, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, &nearBox);
  nearBox.gameObject().setLayer(5);
  ASSERT_TRUE(Physics::raycast({0, 0.2f, 0}, {1, 0, 0}, 100, hit, ~(1 << 5)));
  EXPECT_EQ(hit.collider->gameObject().name(), "Far");
  EXPECT_FALSE(Physics::raycast(Ray{{0, 0.2f, 0}, {1, 0, 0}}, hit, 2.4f, Physics::kAllLayers));
  EXPECT_EQ(hit.collider, nullptr);
  // Disabled colliders are not there.
  nearBox.setEnabled(false);
  ASSERT_TRUE(Physics::raycast({0, 0.2f, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Far");
}

// Queries in one frame see every change made before them, also when nothing moved in between.
TEST_F(RaycastTest, EachCastSeesWhatChangedSinceTheLastOneInTheSameFrame) {
  GameObject& holder = world().createObject("Holder");
  BoxCollider& wall = box("Wall", {3, 0, 0}, {1, 1});
  wall.transform().setParent(&holder.transform());
  CharacterController& walker = controller("Walker", {10, 0, 0});
  RaycastHit hit;
  auto distance = [&] {
    return Physics::raycast({0, 0.2f, 0}, {1, 0, 0}, 100, hit) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 2.5f, 1e-5f);
  wall.setSize({3, 1, 1});  // a shape change alone
  EXPECT_NEAR(distance(), 1.5f, 1e-5f);
  holder.transform().setPosition({1, 0, 0});  // the parent carries the wall
  EXPECT_NEAR(distance(), 2.5f, 1e-5f);
  wall.setEnabled(false);
  EXPECT_NEAR(distance(), 9.5f, 1e-5f);
  walker.setRadius(1.5f);  // a 2-unit capsule that wide is a disc
  EXPECT_NEAR(distance(), 10 - std::sqrt(1.5f * 1.5f - 0.2f * 0.2f), 1e-4f);
}

// The player's ground probe: a short ray down from inside the player's own capsule.
TEST_F(RaycastTest, ARayFromInsideAColliderSeesWhatLiesBeyondIt) {
  box("Ground", {0, -0.5f, 0}, {20, 1});
  controller("Player", {0, 1, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0.5f, 0}, {0, -1, 0}, 2, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  EXPECT_NEAR(hit.distance, 0.5f, 1e-5f);
  EXPECT_FALSE(Physics::raycast({3, 2.5f, 0}, {0, -1, 0}, 2, hit));  // ground is 2.5 away
}

TEST_F(RaycastTest, MeetsTurnedBoxesAndCapsulesByTheirOutline) {
  BoxCollider& zapper = box("Zapper", {5, 0, 0}, {4, 0.5f}, true);
  zapper.transform().setEulerAngles({0, 0, 90});
  CharacterController& enemy = controller("Enemy", {10, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 1.8f, 0}, {1, 0, 0}, 100, hit));  // above an unturned one
  EXPECT_EQ(hit.collider, &zapper);
  EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
  ASSERT_TRUE(Physics::raycast({10, 10, 0}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.collider, &enemy);
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);  // the top of its 2-unit capsule
  ASSERT_TRUE(Physics::raycast({9.6f, 0.9f, 0}, {1, 0, 0}, 100, hit));
  EXPECT_NEAR(hit.distance, 0.1f, 1e-4f);  // the rounded top is narrower than the middle
}

// Far along the course a ray that leans only a little out of z moves less across the plane
// than a float can show there: its x-y segment is a single point, and what lies under that
// point is what it can meet.
TEST_F(RaycastTest, ARayWhoseCrossingIsLostInTheFloatsFarOutMeetsWhatIsUnderIt) {
  box("Far", {100000, 0, 0}, {2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({100000, 0.5f, -10}, {1e-5f, 0, 1}, 20, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Far");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);  // to its near face, half its depth before z = 0
  EXPECT_FALSE(Physics::raycast({100003, 0.5f, -10}, {1e-5f, 0, 1}, 20, hit));
  // Along the plane, a reach shorter than a float's step there.
  box("Farther", {1000000, 0, 0}, {2, 2});
  EXPECT_FALSE(Physics::raycast({999998, 0, 0}, {1, 0, 0}, 0.01f, hit));
  ASSERT_TRUE(Physics::raycast({999998, 0, 0}, {1, 0, 0}, 2, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Farther");
}

class PickingTest : public PhysicsTest {
 protected:
  // An unturned camera at z = -10 showing 10 units of height over the 1920 x 1080 screen.
  Camera& camera(int cullingMask = -1) {
    GameObject& object = world().createObject("UICamera");
    object.transform().setPosition({0, 0, -10});
    Camera& cam = object.addComponent<Camera>();
    cam.setOrthographicSize(5);
    cam.setCullingMask(cullingMask);
    return cam;
  }
  BoxCollider& button(const char* name, glm::vec3 position, int layer = 0) {
    BoxCollider& b = box(name, position, {2, 1});
    b.setSize({2, 1, 0.2f});
    b.gameObject().setLayer(layer);
    return b;
  }
};

TEST_F(PickingTest, TakesTheNearestColliderInZ) {
  Camera& cam = camera();
  button("Back", {0, 0, 0});
  button("Front", {0.5f, 0, -1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::pick(cam, {960, 540}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Front");
  EXPECT_NEAR(hit.distance, 9.0f - 0.1f - 0.3f, 1e-4f);  // from the near plane to its face
  // Left of the front button only the back one is under the point (108 px is one unit).
  ASSERT_TRUE(Physics::pick(cam, {960 - 0.8f * 108, 540}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Back");
  EXPECT_FALSE(Physics::pick(cam, {100, 100}, hit));
}

TEST_F(PickingTest, OnlySeesTheLayersTheCameraRenders) {
  Camera& cam = camera(~(1 << 5));
  button("Back", {0, 0, 0});
  button("Hidden", {0, 0, -1}, 5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::pick(cam, {960, 540}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Back");
  // And nothing behind the camera.
  button("Behind", {0, 0, -20});
  ASSERT_TRUE(Physics::pick(cam, {960, 540}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Back");
}

}  // namespace
}  // namespace qm::test
