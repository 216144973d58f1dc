// Cleanup when a spawned thing leaves the view.
#include "run/destroyer.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "run/bullet_controller.h"
#include "run/enemy_dead_script.h"
#include "run/spawned_fixture.h"

namespace qm {
namespace {

class LeavingView : public test::SpawnedFixture {
 protected:
  LeavingView() { camera(); }
  GameObject& withDestroyer(const std::string& name, glm::vec3 position) {
    GameObject& object = thing(name, position, false);
    object.addComponent<Destroyer>();
    return object;
  }
};

TEST_F(LeavingView, RemovesADrawnObjectInTheFrameItStopsBeingDrawnAndNeverAnUnseenOne) {
  Ref<GameObject> unseen = &withDestroyer("EnemyFar", {0, 40, 0});
  Ref<GameObject> seen = &withDestroyer("EnemyNear", {2, 0, 0});
  frames(30);
  EXPECT_TRUE(unseen);
  ASSERT_TRUE(seen);
  seen->transform().setPosition({-20, 0, 0});
  frame();
  EXPECT_FALSE(seen);
  EXPECT_TRUE(unseen);
}

TEST_F(LeavingView, AGun4BulletThatHitsNothingGoesWhenItLeavesTheView) {
  GameObject& shot = withDestroyer("bullet_for_gun4(Clone)", {0, 0, 0});
  auto& b = shot.addComponent<BulletController>();
  b.currentBulletType = bulletTypes::gun4;
  b.speed_for_gun4 = 30;
  Ref<GameObject> bullet = &shot;
  frames(20);  // 10 units: past the edge of the view at 8.9
  EXPECT_FALSE(bullet);
}

// Enemies carry a Destroyer from their template, and the death sequence moves them out of view:
// flung 15 ahead past the edge of a narrow view, the Destroyer takes them during the fly-off; in
// a view that still shows the fly-off's end, the drops after it take them out.
class DeadEnemyLeavingView : public LeavingView {
 protected:
  // Frames until the knocked-away enemy is gone (at most 120) in a view of `halfHeight`; then
  // 30 more, after which the log must hold nothing but the sequence's own steps.
  int framesUntilGone(float halfHeight) {
    world().find("Main Camera")->getComponent<Camera>()->setOrthographicSize(halfHeight);
    LogCapture log;
    Ref<GameObject> enemy = &withDestroyer("used", {0, 0, 0});
    enemy->addComponent<EnemyDeadScript>();
    int count = 0;
    while (enemy && count < 120) {
      frame();
      ++count;
    }
    EXPECT_FALSE(enemy);
    frames(30);  // the sequence's pending step finds nothing left to do
    for (const std::string& line : log.lines()) EXPECT_EQ(line, "deactivate function calling");
    return count;
  }
};

TEST_F(DeadEnemyLeavingView, FlungPastTheEdgeItGoesDuringTheFlyOff) {
  EXPECT_LT(framesUntilGone(5), 12);  // the fly-off takes 0.2 s
}

TEST_F(DeadEnemyLeavingView, StillInViewAfterTheFlyOffItGoesAsItDropsOut) {
  EXPECT_GT(framesUntilGone(30), 13);
}

}  // namespace
}  // namespace qm
