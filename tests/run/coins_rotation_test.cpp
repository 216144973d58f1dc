// Coins: unseen, spinning, under the magnet, flying to the player.
#include "run/coins_rotation.h"

#include <gtest/gtest.h>

#include "platform/render/trail_renderer.h"
#include "run/player_controller.h"
#include "run/spawned_fixture.h"

namespace qm {
namespace {

class Coins : public test::SpawnedFixture {
 protected:
  Coins() {
    camera();
    // The player's state without its run: the coins only read the magnet and the position.
    GameObject& object = world().createObject("Player");
    player_ = &object.addComponent<PlayerController>();
    player_->setEnabled(false);
    PlayerController::Static = player_;
    PlayerController::PlayerCurrentPosition = {0, -2, 0};
  }
  CoinsRotation& coin(glm::vec3 position) {
    GameObject& object = thing("Coin(Clone)", position, false, false, {0.7f, 0.7f, 0.7f});
    return object.addComponent<CoinsRotation>();
  }
  static glm::vec3 boxOf(const CoinsRotation& c) { return c.coinsCollider->size(); }

  PlayerController* player_;
};

TEST_F(Coins, AnUnseenCoinNeitherSpinsNorGrowsNorFlies) {
  player_->isMagnet = true;
  CoinsRotation& c = coin({20, 0, 0});
  frame();
  EXPECT_TRUE(c.coinsCollider->isTrigger());
  c.isMove = true;
  frames(30);
  EXPECT_FALSE(c.canSpin());
  EXPECT_EQ(boxOf(c), glm::vec3(0.7f));
  EXPECT_EQ(c.transform().position(), glm::vec3(20, 0, 0));
  EXPECT_EQ(c.transform().eulerAngles(), glm::vec3(0));
}

// How far the magnet reaches is shown through the physics, in the run scene's tests.
TEST_F(Coins, ADrawnCoinSpinsHalfATurnPerSecond) {
  CoinsRotation& c = coin({3, 0, 0});
  frame();  // drawn at the end of this frame
  frames(30);
  EXPECT_NEAR(c.transform().eulerAngles().y, 90, 0.05f);
}

TEST_F(Coins, AFlyingCoinCloses04PerFrameEvenPausedAndCountsOnceOnArrival) {
  // 5 units from its target 2 above the player: 11 steps leave 0.6, the 12th arrives.
  CoinsRotation& c = coin({5, 0, 0});
  Ref<GameObject> object = &c.gameObject();
  frame();
  player_->isMagnet = true;
  frame();
  glm::vec3 box = boxOf(c);
  c.isMove = true;
  Material& look = material("coin_trail");
  hud().trailRender = &look;
  Time::setTimeScale(0);  // the flight is per frame: a pause does not hold it
  frame();
  EXPECT_NEAR(c.transform().position().x, 4.6f, 1e-4f);
  auto* trail = c.getComponent<TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->material(), &look);  // the interface's trail look
  EXPECT_FLOAT_EQ(trail->time(), 0.09f);
  EXPECT_FLOAT_EQ(trail->startWidth(), 0.3f);
  EXPECT_FLOAT_EQ(trail->endWidth(), 0.1f);
  EXPECT_EQ(boxOf(c), box);  // keeps the size it had
  frames(10);
  ASSERT_TRUE(object);
  EXPECT_NEAR(glm::length(object->transform().position() - glm::vec3(0, 0, 0)), 0.6f, 1e-4f);
  EXPECT_EQ(hud().CollectedCoins, 0);
  frame();
  EXPECT_FALSE(object);
  EXPECT_EQ(hud().CollectedCoins, 1);
  Time::setTimeScale(1);
  frames(5);
  EXPECT_EQ(hud().CollectedCoins, 1);
}

TEST_F(Coins, AFlyingCoinHeadsForWhereThePlayerIsNowAndTrailsOnce) {
  // The player runs on (+0.1 a frame) while the coin chases the point 2 above it.
  CoinsRotation& c = coin({-5, 3, 0});
  Ref<GameObject> object = &c.gameObject();
  frame();
  c.isMove = true;
  InGameUIController& ui = hud();
  glm::vec3 at = c.transform().position();
  int frame = 0;
  for (; frame < 60 && object; ++frame) {
    PlayerController::PlayerCurrentPosition = {0.1f * frame, -2, 0};
    glm::vec3 target = PlayerController::PlayerCurrentPosition + glm::vec3(0, 2, 0);
    glm::vec3 expected = at + glm::normalize(target - at) * 0.4f;
    this->frame();
    if (!object) break;
    at = object->transform().position();
    EXPECT_NEAR(glm::length(at - expected), 0.0f, 1e-4f) << "frame " << frame;
    std::vector<TrailRenderer*> trails;
    object->getComponents(trails);
    EXPECT_EQ(trails.size(), 1u);
  }
  EXPECT_FALSE(object);
  EXPECT_EQ(frame + 1, 17);  // 14 steps would reach a player standing still
  EXPECT_EQ(ui.CollectedCoins, 1);
}

TEST_F(Coins, ACoinThatLeavesTheViewIsRemovedUncountedFlyingOrNot) {
  PlayerController::PlayerCurrentPosition = {60, -2, 0};
  CoinsRotation& flying = coin({8, 0, 0});
  CoinsRotation& resting = coin({8, 3, 0});
  Ref<GameObject> a = &flying.gameObject(), b = &resting.gameObject();
  frames(2);
  flying.isMove = true;
  InGameUIController& ui = hud();
  frames(10);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  b->transform().setPosition({-30, 3, 0});
  frame();
  EXPECT_FALSE(b);
  EXPECT_EQ(ui.CollectedCoins, 0);
}

TEST_F(Coins, EveryStartedCoinCountsOnceInTheTotal) {
  int before = CoinsRotation::totalCoinCount;
  coin({3, 0, 0});
  coin({40, 0, 0});  // never drawn
  frames(3);
  coin({4, 0, 0});
  frames(3);
  EXPECT_EQ(CoinsRotation::totalCoinCount, before + 3);
}

}  // namespace
}  // namespace qm
