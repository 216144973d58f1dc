/*
 * Checks how local and world poses are derived from each other through a parent, how Euler angles
 * are ordered and read back, and how changes are counted down the tree. Poses are set through one
 * space and read through the other, so both directions of the conversion are covered.
 */
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include "support/recorder.h"

namespace qm::test {
namespace {

using Transforms = EngineTest;

// Compares by component with a tolerance, since rotations leave small float errors. Angles read
// back in degrees get a looser 1e-3.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Transforms, ChildWorldPoseFollowsItsParent) {
  GameObject& parent = world().createObject("Parent");
  GameObject& child = world().createObject("Child");
  child.transform().setParent(&parent.transform(), false);
  child.transform().setLocalPosition({1, 0, 0});
  parent.transform().setLocalPosition({10, 5, 0});
  parent.transform().setLocalEulerAngles({0, 0, 90});
  parent.transform().setLocalScale({2, 2, 2});
  // Scale, then turn, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 7, 0).
  expectNear(child.transform().position(), {10, 7, 0});
  expectNear(child.transform().lossyScale(), {2, 2, 2});
  expectNear(child.transform().eulerAngles(), {0, 0, 90}, 1e-3f);

  child.transform().setPosition({0, 0, 0});
  expectNear(child.transform().position(), {0, 0, 0});
  // The same steps undone: (-10, -5, 0) from the parent, turned back to (-5, 10, 0), halved to
  // (-2.5, 5, 0).
  expectNear(child.transform().localPosition(), {-2.5f, 5, 0});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseWhenAsked) {
  GameObject& parent = world().createObject("Parent");
  parent.transform().setLocalPosition({3, 0, 0});
  parent.transform().setLocalScale({2, 1, 1});
  GameObject& child = world().createObject("Child");
  child.transform().setLocalPosition({5, 1, 0});
  child.transform().setParent(&parent.transform());
  expectNear(child.transform().position(), {5, 1, 0});
  // Without the second argument the world pose is kept, so the local one is recomputed: ((5 - 3) /
  // 2, 1, 0).
  expectNear(child.transform().localPosition(), {1, 1, 0});
  // With false the local pose is kept instead, and (1, 1, 0) becomes the world position.
  child.transform().setParent(nullptr, false);
  expectNear(child.transform().position(), {1, 1, 0});
}

TEST_F(Transforms, EulerAnglesTurnZThenXThenYAndReadBackInZeroTo360) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 right;  // where the local x axis ends up
  };
  // The last case tells the order of X and Y apart: X first leaves the x axis alone and Y takes it
  // to (0, 0, -1), while Y first would end at (0, 1, 0).
  for (Case c : {Case{{0, 0, 90}, {0, 1, 0}}, Case{{0, 90, 0}, {0, 0, -1}},
                 Case{{0, 0, -90}, {0, -1, 0}}, Case{{90, 90, 0}, {0, 0, -1}}}) {
    GameObject& object = world().createObject("O");
    object.transform().setLocalEulerAngles(c.euler);
    expectNear(object.transform().right(), c.right);
  }
  GameObject& turned = world().createObject("Turned");
  turned.transform().setLocalEulerAngles({0, 0, -90});
  expectNear(turned.transform().localEulerAngles(), {0, 0, 270}, 1e-3f);
  turned.transform().rotate({0, 0, 45});
  expectNear(turned.transform().localEulerAngles(), {0, 0, 315}, 1e-3f);
}

TEST_F(Transforms, EveryWorldChangeBumpsTheChangeCountOfTheSubtree) {
  GameObject& parent = world().createObject("Parent");
  GameObject& child = world().createObject("Child");
  child.transform().setParent(&parent.transform());
  std::uint64_t before = child.transform().changeCount();
  parent.transform().translate({1, 0, 0});
  // Only the parent moved, yet the child's count must rise, because its world pose changed with
  // it.
  EXPECT_GT(child.transform().changeCount(), before);
  EXPECT_EQ(parent.transform().find("Child"), &child.transform());
  EXPECT_EQ(parent.transform().find("Nope"), nullptr);
}

}  // namespace
}  // namespace qm::test
