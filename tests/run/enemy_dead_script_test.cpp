// The knock-away of an enemy the shielded player runs into.
#include "run/enemy_dead_script.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "run/spawned_fixture.h"

namespace qm {
namespace {

class DeadEnemy : public test::SpawnedFixture {
 protected:
  // The enemy as the player's contact leaves it: renamed, then given the sequence.
  GameObject& knockedEnemy() {
    GameObject& enemy = thing("used", {0, 0, 0}, true);
    enemy.addComponent<EnemyDeadScript>();
    return enemy;
  }
  // Frames until the fly-off has ended (its follow-up logs), at most `limit`.
  int framesUntilFlyOffEnds(LogCapture& log, int limit = 60) {
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (log.contains("deactivate function calling")) return i;
    }
    return -1;
  }
};

TEST_F(DeadEnemy, LosesItsColliderAndNameAndTurnsTheNegativeWay) {
  camera();
  GameObject& enemy = knockedEnemy();
  frames(3);
  EXPECT_EQ(enemy.name(), "Dead");
  EXPECT_FALSE(enemy.getComponent<BoxCollider>()->isActiveAndEnabled());
  float z = enemy.transform().eulerAngles().z;
  EXPECT_GT(z, 270.0f);  // already a good way round, clockwise
  EXPECT_LT(z, 359.0f);
}

TEST_F(DeadEnemy, FliesOffToPlus15Plus4ThenDropsOutOfViewAndIsRemoved) {
  Camera& wide = camera();
  wide.setOrthographicSize(30);  // still drawn where the fly-off ends
  LogCapture log;
  Ref<GameObject> enemy = &knockedEnemy();
  int frames = framesUntilFlyOffEnds(log);
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 14);  // 0.2 s
  ASSERT_TRUE(enemy);
  glm::vec3 end = enemy->transform().position();
  EXPECT_NEAR(end.x, 15, 1e-3f);
  EXPECT_NEAR(end.y, 4, 1e-3f);

  int left = 0;
  while (enemy && left < 120) {
    frame();
    ++left;
  }
  EXPECT_FALSE(enemy);
  EXPECT_LT(left, 60);  // a few drops of (10, -7, 0) leave even this view
  int steps = 0;
  for (const auto& line : log.lines()) steps += line == "deactivate function calling" ? 1 : 0;
  EXPECT_GT(steps, 2);
  EXPECT_LE(steps, EnemyDeadScript::kMaxDrops + 1);
}

TEST_F(DeadEnemy, OneFlungOutOfViewIsRemovedAtTheEndOfItsFlyOff) {
  camera();
  LogCapture log;
  Ref<GameObject> enemy = &knockedEnemy();
  framesUntilFlyOffEnds(log);
  frame();
  EXPECT_FALSE(enemy);
}

}  // namespace
}  // namespace qm
