#include "platform/physics/character_controller.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"

namespace qm::test {
namespace {

// Runs like the game's player: on the ground the velocity is reset to the run speed, gravity
// pulls every frame, and the controller is moved by velocity x frame time.
class Runner : public Behaviour {
  QM_CLASS(Runner)
 public:
  float speed = 6.0f;
  float gravity = 20.0f;
  glm::vec3 velocity{0.0f};
  std::vector<bool> grounded;
  std::vector<float> heights;
  int hitsThisFrame = 0;
  std::vector<int> hitsPerFrame;

  void update() override {
    auto& controller = *getComponent<CharacterController>();
    if (controller.isGrounded()) velocity = {speed, 0.0f, 0.0f};
    velocity.y -= gravity * Time::deltaTime();
    hitsThisFrame = 0;
    controller.move(velocity * Time::deltaTime());
    grounded.push_back(controller.isGrounded());
    heights.push_back(transform().position().y);
    hitsPerFrame.push_back(hitsThisFrame);
  }
  void onControllerColliderHit(ControllerColliderHit&) override { ++hitsThisFrame; }
};

class CharacterControllerTest : public PhysicsTest {
 protected:
  // A runner standing just above ground whose top is at y = 0.
  Runner& runnerAt(glm::vec3 position) {
    return controller("Player", position).gameObject().addComponent<Runner>();
  }
  static constexpr float kRestY = 1.0f;  // centre of the 2-unit capsule resting at y = 0
};

TEST_F(CharacterControllerTest, RestingOnGroundUnderGravityIsGroundedEveryFrame) {
  box("Ground", {0, -0.5f, 0}, {200, 1});
  Runner& runner = runnerAt({0, kRestY + 0.3f, 0});
  frames(200);
  // It falls for a few frames, lands, and from then on is grounded and touching in every frame.
  auto landed = std::find(runner.grounded.begin(), runner.grounded.end(), true);
  ASSERT_LT(landed - runner.grounded.begin(), 20);
  for (auto i = landed - runner.grounded.begin(); i < 200; ++i) {
    EXPECT_TRUE(runner.grounded[i]) << "frame " << i;
    EXPECT_EQ(runner.hitsPerFrame[i], 1) << "frame " << i;
    EXPECT_NEAR(runner.heights[i], kRestY, 0.02f) << "frame " << i;
  }
}

TEST_F(CharacterControllerTest, SeamsBetweenGroundBlocksNeitherTripNorLift) {
  // Blocks 2 units wide placed end to end, as the course chains them.
  for (int i = 0; i < 12; ++i) box("Block", {i * 2.0f, -0.5f, 0}, {2, 1});
  Runner& runner = runnerAt({0, kRestY + 0.01f, 0});
  frames(200);  // 20 units: across ten seams
  EXPECT_GT(runner.transform().position().x, 19.0f);
  for (std::size_t i = 2; i < runner.grounded.size(); ++i) {
    EXPECT_TRUE(runner.grounded[i]) << "frame " << i;
    EXPECT_NEAR(runner.heights[i], kRestY, 0.02f) << "frame " << i;
  }
}

TEST_F(CharacterControllerTest, WalkingOffALedgeIsNotGrounded) {
  box("Ground", {-9, -0.5f, 0}, {22, 1});  // ends at x = 2
  Runner& runner = runnerAt({0, kRestY, 0});
  for (int frame = 0; frame < 60; ++frame) {
    frames();
    float x = runner.transform().position().x;
    if (x < 2.0f) {
      EXPECT_TRUE(runner.grounded.back()) << "x " << x;
    } else if (x > 2.5f) {
      EXPECT_FALSE(runner.grounded.back()) << "x " << x;
    }
  }
  EXPECT_LT(runner.transform().position().y, 0.0f);  // it fell past the ledge's top
}

// Falling (or running) at 60 units per second, a 0.5-unit platform is a step of two per
// frame; whatever the phase at which the controller arrives, it stops at the surface.
TEST_F(CharacterControllerTest, FastMovesNeverTunnelThroughAThinPlatform) {
  box("Platform", {0, 0, 0}, {10, 0.5f});  // top at 0.25
  box("Wall", {20, 0, 0}, {0.5f, 10});     // left face at 19.75
  CharacterController& falling = controller("Faller", {0, 5, 0});
  CharacterController& running = controller("Runner", {10, 0, 0});
  for (float phase : {0.0f, 0.1f, 0.25f, 0.5f, 0.73f, 0.99f}) {
    falling.transform().setPosition({0, 5 + phase, 0});
    running.transform().setPosition({10 + phase, 0, 0});
    for (int frame = 0; frame < 15; ++frame) {
      falling.move({0, -1, 0});
      running.move({1, 0, 0});
    }
    EXPECT_NEAR(falling.transform().position().y, 0.25f + 1.0f, 0.02f) << "phase " << phase;
    EXPECT_TRUE(falling.isGrounded());
    EXPECT_NEAR(running.transform().position().x, 19.75f - 0.5f, 0.02f) << "phase " << phase;
    EXPECT_TRUE(hasFlag(running.collisionFlags(), CollisionFlags::Sides));
  }
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
  box("Wall", {3.25f, 0, 0}, {0.5f, 40});  // left face at x = 3
  CharacterController& c = controller("Player", {0, 0, 0});
  for (int i = 0; i < 30; ++i) c.move({0.2f, 0.1f, 0});
  EXPECT_NEAR(c.transform().position().x, 2.5f, 0.02f);
  EXPECT_NEAR(c.transform().position().y, 3.0f, 1e-3f);  // the climb was never held back
  EXPECT_EQ(c.collisionFlags(), CollisionFlags::Sides);
  EXPECT_FALSE(c.isGrounded());
}

TEST_F(CharacterControllerTest, StopsUnderACeilingAndKeepsGoingSideways) {
  box("Ceiling", {0, 3.25f, 0}, {40, 0.5f});  // underside at y = 3
  CharacterController& c = controller("Player", {0, 0, 0});
  EventProbe& events = probe(c);
  frames();
  for (int i = 0; i < 20; ++i) c.move({0.1f, 0.3f, 0});
  EXPECT_NEAR(c.transform().position().y, 2.0f, 0.02f);
  EXPECT_NEAR(c.transform().position().x, 2.0f, 1e-3f);
  EXPECT_EQ(c.collisionFlags(), CollisionFlags::Above);
  ASSERT_FALSE(events.hits.empty());
  EXPECT_EQ(events.hits.back().gameObject.name(), "Ceiling");
  EXPECT_NEAR(events.hits.back().normal.y, -1.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, ReportsTheSurfaceItLandsOn) {
  box("Ground", {0, -0.5f, 0}, {20, 1});
  CharacterController& c = controller("Player", {0, 3, 0});
  EventProbe& events = probe(c);
  frames();
  CollisionFlags flags = c.move({1, -4, 0});
  EXPECT_EQ(flags, CollisionFlags::Below);
  ASSERT_EQ(events.hits.size(), 1u);
  const ControllerColliderHit& hit = events.hits[0];
  EXPECT_EQ(&hit.collider, events.hits[0].gameObject.getComponent<BoxCollider>());
  EXPECT_EQ(hit.gameObject.name(), "Ground");
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.moveDirection.x, 1 / std::sqrt(17.0f), 1e-5f);
  EXPECT_NEAR(hit.moveDirection.y, -4 / std::sqrt(17.0f), 1e-5f);
  EXPECT_NEAR(hit.moveLength, std::sqrt(17.0f) / 4 * 2, 0.02f);  // 2 units down of 4
  // The rest of the motion slid along the ground: x went the whole way.
  EXPECT_NEAR(c.transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(c.transform().position().y, kRestY, 0.02f);
  EXPECT_EQ(&hit.controller, &c);
}

TEST_F(CharacterControllerTest, ColliderSwitchedToTriggerOrOffStopsBlockingAtOnce) {
  for (bool toTrigger : {true, false}) {
    BoxCollider& wall = box("Wall", {2.25f, 0, 0}, {0.5f, 10});
    CharacterController& c = controller("Player", {0, 0, 0});
    for (int i = 0; i < 10; ++i) c.move({0.2f, 0, 0});
    EXPECT_NEAR(c.transform().position().x, 1.5f, 0.02f);
    if (toTrigger)
      wall.setTrigger(true);
    else
      wall.setEnabled(false);
    EXPECT_EQ(c.move({0.2f, 0, 0}), CollisionFlags::None);  // the same frame
    EXPECT_GT(c.transform().position().x, 1.6f);
    world().destroy(wall.gameObject());
    world().destroy(c.gameObject());
    frames();
  }
}

TEST_F(CharacterControllerTest, IgnoresCollidersOfItsOwnObjectAndChildren) {
  CharacterController& c = controller("Player", {0, 0, 0});
  c.gameObject().addComponent<BoxCollider>();
  BoxCollider& shield = box("Shield", {0.5f, 0, 0}, {3, 3});
  shield.transform().setParent(&c.transform());
  c.move({1, 0, 0});
  EXPECT_NEAR(c.transform().position().x, 1.0f, 1e-5f);
}

TEST_F(CharacterControllerTest, AMoveOnAnInactiveControllerIsALogLine) {
  CharacterController& c = controller("Player", {0, 0, 0});
  c.gameObject().setActive(false);
  LogCapture log;
  EXPECT_EQ(c.move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(c.transform().position().x, 0.0f);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(CharacterControllerTest, ScaleGrowsTheCapsule) {
  box("Ground", {0, -0.5f, 0}, {20, 1});
  CharacterController& c = controller("Player", {0, 5, 0});
  c.transform().setLocalScale({2, 2, 1});
  c.move({0, -10, 0});
  EXPECT_NEAR(c.transform().position().y, 2.0f, 0.02f);  // half of a 4-unit capsule
}

}  // namespace
}  // namespace qm::test
