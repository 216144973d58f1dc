// Cleanup when a spawned thing leaves the view.
#include "run/destroyer.h"

#include <gtest/gtest.h>

#include "run/bullet_controller.h"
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

}  // namespace
}  // namespace qm
