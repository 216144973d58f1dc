#include "platform/physics/ray_lane.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/physics.h"

namespace qm::test {
namespace {

class RayLaneTest : public PhysicsTest {
 protected:
  // A course-like field: a floor of tiles, steps, overlapping pairs whose faces meet a ray at
  // the same distance, a trigger, a box on another layer and a capsule.
  void buildField() {
    for (int i = 0; i < 12; ++i) box("Tile" + std::to_string(i), {i * 2.0f, -0.5f, 0}, {2, 1});
    box("Step", {5, 1, 0}, {1, 2});
    box("TwinA", {9, 1.5f, 0}, {1, 1});
    box("TwinB", {9, 1.25f, 0}, {1, 1.5f});
    box("Coin", {3, 1.2f, 0}, {0.5f, 0.5f}, true);
    box("Hidden", {7, 0.6f, 0}, {0.4f, 0.4f}).gameObject().setLayer(5);
    controller("Walker", {12, 1, 0});
    frames();
  }

  static void expectSame(const RaycastHit& lane, const RaycastHit& tree) {
    EXPECT_EQ(lane.collider, tree.collider);
    EXPECT_EQ(lane.distance, tree.distance);
    EXPECT_EQ(lane.point, tree.point);
    EXPECT_EQ(lane.normal, tree.normal);
  }
};

// Every ray in the gathered place, followed on past what it meets as the autoplay bot does,
// meets the same things at the same points as Physics::raycast.
TEST_F(RayLaneTest, AnswersAsTheTreeDoesForRaysInItsPlace) {
  buildField();
  struct Case {
    glm::vec3 origin, direction;
    float reach;
    int layerMask;
  };
  const Case cases[] = {
      {{0, 0.4f, 0}, {1, 0, 0}, 20, Physics::kAllLayers},     // coin, step, twins, walker
      {{0, 1.2f, 0}, {1, 0, 0}, 20, Physics::kAllLayers},     // the twins meet it at one distance
      {{0, 0.6f, 0}, {1, 0, 0}, 20, ~(1 << 5)},               // past the box on layer 5
      {{0, 1.6f, 0}, {1, 0, 0}, 6.0f, Physics::kAllLayers},   // ends short
      {{9, 3, 0}, {0, -1, 0}, 8, Physics::kAllLayers},        // down through the twins
      {{4.7f, 3, 0}, {0, -1, 0}, 1.5f, Physics::kAllLayers},  // a gap probe that meets nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ray from " << c.origin.x << "," << c.origin.y);
    RayLane lane;
    lane.gather(c.origin, c.direction, c.reach);
    glm::vec3 origin = c.origin;
    float travelled = 0;
    for (int meeting = 0; meeting < 8 && travelled < c.reach; ++meeting) {
      RaycastHit tree, viaLane;
      bool treeHit = Physics::raycast(origin, c.direction, c.reach - travelled, tree, c.layerMask);
      bool laneHit = lane.raycast(origin, c.direction, c.reach - travelled, viaLane, c.layerMask);
      ASSERT_EQ(laneHit, treeHit);
      if (!treeHit) break;
      expectSame(viaLane, tree);
      // On from just inside what was met: a ray starting inside a collider does not meet it.
      travelled += tree.distance + 1e-3f;
      origin = tree.point + c.direction * 1e-3f;
    }
  }

  // A box gathered once serves rays side by side within it.
  RayLane fan;
  fan.gather(glm::vec2(0, 0.2f), glm::vec2(14, 2.4f));
  for (float height : {0.2f, 0.7f, 1.2f, 1.9f, 2.4f}) {
    RaycastHit tree, viaLane;
    ASSERT_EQ(fan.raycast({0, height, 0}, {1, 0, 0}, 14, viaLane),
              Physics::raycast({0, height, 0}, {1, 0, 0}, 14, tree));
    expectSame(viaLane, tree);
  }
}

}  // namespace
}  // namespace qm::test
