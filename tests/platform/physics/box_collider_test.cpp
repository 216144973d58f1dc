// A box's outline in the x-y plane is the shadow of the whole box, however it is turned.
#include "platform/physics/box_collider.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/physics_world.h"

namespace qm::test {
namespace {

// The z part of the 3D cross product: positive when b points counter-clockwise from a.
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

struct TurnCase {
  const char* what;
  glm::vec3 size;
  glm::vec3 eulerDegrees;
  glm::vec3 scale;
  glm::vec3 parentScale;  // a squeezed parent skews a turned child
  int corners;            // of the outline
};

class BoxOutline : public PhysicsTest, public ::testing::WithParamInterface<TurnCase> {};

// Works out the eight box corners independently from the world matrix, then checks that the
// footprint is their convex hull: the right number of points, each one a real corner, and no
// corner outside an edge.
TEST_P(BoxOutline, IsTheConvexHullOfTheEightCornersSeenFromAbove) {
  const TurnCase& c = GetParam();
  GameObject& parent = world().createObject("Row");
  // Far from the origin, floats near 1000 are about 6e-5 apart, so this also exercises outline
  // points kept relative to the footprint's origin.
  parent.transform().setPosition({1000, -3, 2});
  parent.transform().setLocalScale(c.parentScale);
  BoxCollider& box = this->box("Box", {1003.5f, -2, 1}, {1, 1});
  box.transform().setParent(&parent.transform());
  box.setSize(c.size);
  box.setCenter({0.1f, -0.2f, 0.3f});
  box.transform().setEulerAngles(c.eulerDegrees);
  // Set after setParent, so the case's value is the final local scale.
  box.transform().setLocalScale(c.scale);
  // Brings the footprint up to date with the changes above without running a frame.
  engine().subsystem<PhysicsWorld>()->sync();
  const Footprint& f = box.footprint();

  glm::vec2 corners[8];
  const glm::mat4& m = box.transform().localToWorld();
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the side along x, y and z: i = 5 gives (0.5, -0.5, 0.5).
    glm::vec3 unit(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    corners[i] = glm::vec2(m * glm::vec4(box.center() + unit * box.size(), 1.0f)) - f.origin;
  }
  ASSERT_EQ(f.count, c.corners) << c.what;
  // The allowed error grows with the box's scale in the plane: unturned at scale 1 it is 2e-4 * (1
  // + 1 + 1) = 6e-4.
  float scale = glm::length(glm::vec2(m[0])) + glm::length(glm::vec2(m[1])) + 1.0f;
  float tolerance = 2e-4f * scale;
  for (int k = 0; k < f.count; ++k) {
    glm::vec2 p = f.points[k], next = f.points[(k + 1) % f.count];
    // Every corner of the outline is a corner of the box ...
    float nearest = 1e30f;
    for (glm::vec2 corner : corners) nearest = std::min(nearest, glm::length(corner - p));
    EXPECT_LE(nearest, tolerance) << c.what << ": outline corner " << k;
    // ... and every corner of the box lies on the inner side of every edge, counter-clockwise.
    glm::vec2 edge = next - p;
    // Cross product over edge length is the corner's signed distance from the edge's line,
    // positive on the left. The order must stay counter-clockwise even for the mirrored case.
    for (glm::vec2 corner : corners)
      EXPECT_GE(cross(edge, corner - p) / glm::length(edge), -tolerance)
          << c.what << ": edge " << k;
  }
  // The bounds are in world coordinates, unlike the points, so the origin is added back.
  for (glm::vec2 corner : corners) {
    EXPECT_GE(corner.x + f.origin.x, f.boundsMin.x - tolerance) << c.what;
    EXPECT_LE(corner.x + f.origin.x, f.boundsMax.x + tolerance) << c.what;
    EXPECT_GE(corner.y + f.origin.y, f.boundsMin.y - tolerance) << c.what;
    EXPECT_LE(corner.y + f.origin.y, f.boundsMax.y + tolerance) << c.what;
  }
}

// A turn about one axis leaves a four-cornered outline; tipping about two or more shows three
// faces and gives six. The quarter-turned coin is 30 * 0.7 = 21 wide, from its depth. Under the
// squeezed parent the width is 13 * (0.05 * cos 60 + 0.7 * sin 60), about 8.2, nearly all from
// depth. The edge-on plate has no width, yet must still yield four corners.
INSTANTIATE_TEST_SUITE_P(
    Turns, BoxOutline,
    ::testing::Values(
        TurnCase{"unturned", {2, 1, 3}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, 4},
        TurnCase{"turned about z", {4, 0.5f, 1}, {0, 0, 30}, {1, 1, 1}, {1, 1, 1}, 4},
        TurnCase{"a coin a quarter turn about y",
                 {25, 35, 30},
                 {0, 90, 0},
                 {0.7f, 0.7f, 0.7f},
                 {1, 1, 1},
                 4},
        TurnCase{
            "a coin part way round", {25, 35, 30}, {0, 33, 0}, {0.7f, 0.7f, 0.7f}, {1, 1, 1}, 4},
        TurnCase{"tipped about x and y", {1, 2, 3}, {20, 40, 0}, {1, 1, 1}, {1, 1, 1}, 6},
        TurnCase{"turned every way", {1, 2, 3}, {25, 140, 70}, {1, 1, 1}, {1, 1, 1}, 6},
        TurnCase{"mirrored and tipped", {1, 2, 3}, {20, 40, 10}, {-1, 1, 1}, {1, 1, 1}, 6},
        TurnCase{
            "under a squeezed parent", {1, 1, 1}, {0, 60, 0}, {0.05f, 0.7f, 0.7f}, {13, 1, 1}, 4},
        TurnCase{"a flat plate edge-on keeps a sliver",
                 {1, 1, 0},
                 {0, 90, 0},
                 {1, 1, 1},
                 {1, 1, 1},
                 4}));

}  // namespace
}  // namespace qm::test
