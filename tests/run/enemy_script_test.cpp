// Enemies: the walk, the run cycle on the shared material, patrol turns and the laser.
#include "run/enemy_script.h"

#include <gtest/gtest.h>

#include "run/spawned_fixture.h"
#include "support/frame_steps.h"

namespace qm {
namespace {

class Enemies : public test::SpawnedFixture {
 protected:
  Enemies() {
    for (int i = 0; i < 4; ++i)
      frames_.push_back(std::make_unique<Texture>("enemy_bat_" + std::to_string(i),
                                                  glm::ivec2(1, 1),
                                                  std::vector<std::uint8_t>{0, 0, 0, 255}));
  }

  EnemyScript& enemy(glm::vec3 position, bool patrols = false) {
    // 0.4 units wide as scaled.
    GameObject& object = thing("EnemyBat(Clone)", position, true, false, {0.2f, 0.5f, 1});
    object.transform().setLocalScale({2, 3, 1});
    auto& script = object.addComponent<EnemyScript>();
    for (auto& t : frames_) script.EnemyRunCycleTexture.push_back(t.get());
    script.EnemyMaterial = &material_;
    script.isLimitsApplicable = patrols;
    return script;
  }
  int shownFrame() const {
    for (std::size_t i = 0; i < frames_.size(); ++i)
      if (material_.mainTexture() == frames_[i].get()) return static_cast<int>(i);
    return -1;
  }

  std::vector<std::unique_ptr<Texture>> frames_;
  Material material_{"enemy_bat"};
};

TEST_F(Enemies, WalkTowardsMinusXAtTheirSpeedWhateverTheFrameRate) {
  EnemyScript& slow = enemy({0, 0, 0});
  EnemyScript& turned = enemy({0, 20, 0});
  turned.transform().setEulerAngles({0, 0, 90});
  engine_.frame(test::kFrame);  // start
  for (int i = 0; i < 30; ++i) engine_.frame(1.0 / 30);
  EXPECT_NEAR(slow.transform().position().x, -0.2f - 0.2f / 60, 1e-4f);
  EXPECT_NEAR(turned.transform().position().y, 20 - 0.2f - 0.2f / 60, 1e-4f);  // its own -x
}

TEST_F(Enemies, StepTheRunCycleByAFixedAmountPerFrameAndWrapPastTheLastFrame) {
  EnemyScript& e = enemy({0, 0, 0});
  e.EnemyRunAnimSpeed = 0.5f;
  // Counter before each frame: 0, 0.5 (rounds to 0), 1, 1.5 (to 2), 2, 2.5 (to 2), 3, 3.5 (> 3,
  // so back to 0), 0.5 ...
  const int expected[] = {0, 0, 1, 2, 2, 2, 3, 0, 0, 1};
  for (int want : expected) {
    frame();
    EXPECT_EQ(shownFrame(), want) << "counter now " << e.textureCount;
  }
  // Every enemy of the kind shows the frame the last one set.
  EnemyScript& other = enemy({5, 0, 0});
  other.textureCount = 3;
  frame();
  EXPECT_EQ(shownFrame(), 3);
}

TEST_F(Enemies, TurnAtEachPatrolLimitWhenTheyPatrol) {
  EnemyScript& patrol = enemy({0, 0, 0}, true);
  EnemyScript& passer = enemy({0, 4, 0}, false);
  patrol.speed = passer.speed = 1;
  thing("limits_left", {-0.5f, 0, 0}, false, true, {0.2f, 1, 1});
  thing("limits_left", {-0.5f, 4, 0}, false, true, {0.2f, 1, 1});
  frames(30);  // walks into the limit after 0.2 s and turns
  EXPECT_EQ(patrol.facing(), -1);
  EXPECT_EQ(patrol.transform().localScale(), glm::vec3(-2, 3, 1));
  EXPECT_FLOAT_EQ(patrol.speed, -1);
  float x = patrol.transform().position().x;
  frames(10);
  EXPECT_GT(patrol.transform().position().x, x);  // now towards +x

  thing("limits_right", {1.0f, 0, 0}, false, true, {0.2f, 1, 1});
  frames(40);
  EXPECT_EQ(patrol.facing(), 1);  // the second turn: the starting look and direction
  EXPECT_EQ(patrol.transform().localScale(), glm::vec3(2, 3, 1));
  EXPECT_FLOAT_EQ(patrol.speed, 1);

  EXPECT_EQ(passer.facing(), 1);  // walked through its limit unchanged
  EXPECT_EQ(passer.transform().localScale(), glm::vec3(2, 3, 1));
  EXPECT_LT(passer.transform().position().x, -1.0f);
}

TEST_F(Enemies, TheLaserRemovesAnEnemyAndCountsOneKill) {
  Ref<GameObject> target = &enemy({0, 0, 0}).gameObject();
  thing("laser_gun5", {1, 0, 0}, false, true, {2, 0.5f, 1});
  InGameUIController& ui = hud();
  frames(2);
  EXPECT_FALSE(target);
  EXPECT_EQ(ui.killCount, 1);
  frames(2);
  EXPECT_EQ(ui.killCount, 1);
}

}  // namespace
}  // namespace qm
