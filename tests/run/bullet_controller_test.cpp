// Bullets: their flight per kind and what they do to enemies and platforms.
#include "run/bullet_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "run/enemy_script.h"
#include "run/spawned_fixture.h"

namespace qm {
namespace {

// Bullets are placed beside or inside enemies and platforms, a few frames run, and the outcome is
// read from three places: which objects are gone, the kill count of the hud and the explosions
// left in the scene. Camera, director and hud are set up before the first bullet exists. Many
// shots have speed 0 and start overlapping their target, which tests the contact without the
// flight.
class Bullets : public test::SpawnedFixture {
 protected:
  Bullets() {
    camera();
    director();
    hud();
  }

  // A bullet of `kind` at `position` flying at `speed` (whichever speed its kind reads).
  BulletController& bullet(bulletTypes kind, glm::vec3 position, float speed = 0.0f) {
    GameObject& object = thing("bullet_for_gun", position, true, false, {0.4f, 0.2f, 1});
    auto& b = object.addComponent<BulletController>();
    b.currentBulletType = kind;
    b.speed_for_gun1 = b.speed_for_gun3 = b.speed_for_gun4 = speed;
    return b;
  }
  GameObject& enemy(glm::vec3 position, int health = -1) {
    GameObject& object = thing("EnemyBat(Clone)", position, true);
    // With the default of -1 the enemy gets no EnemyScript at all, so it has no health to lower
    // and does not walk.
    if (health >= 0) {
      auto& script = object.addComponent<EnemyScript>();
      script.health = health;
      script.speed = 0;  // standing, so that the shake alone moves it
    }
    return object;
  }
  // A Ref turns false once its object is destroyed, so the tests keep Refs to whatever a bullet
  // may remove.
  static bool gone(const Ref<GameObject>& object) { return !object; }
};

TEST_F(Bullets, EachKindFliesAlongItsOwnRightAxisAtItsSpeed) {
  struct Case {
    bulletTypes kind;
    float expectedDistance;  // after one second
  };
  // gun2 is expected to cover the same 10 units as gun1, while gun5 stays where it was placed
  // although all three speeds are set.
  const Case cases[] = {{bulletTypes::gun1, 10},
                        {bulletTypes::gun2, 10},
                        {bulletTypes::gun3, 20},
                        {bulletTypes::gun4, 30},
                        {bulletTypes::gun5, 0}};
  std::vector<Ref<BulletController>> flying;
  for (const Case& c : cases) {
    BulletController& b = bullet(c.kind, {0, 40, 0});
    b.speed_for_gun1 = 10;
    b.speed_for_gun3 = 20;
    b.speed_for_gun4 = 30;
    flying.push_back(&b);
  }
  BulletController& turned = bullet(bulletTypes::gun1, {0, 60, 0}, 10);
  // A quarter turn about z points the right axis along +y: one second at speed 10 lifts y from 60
  // to 70 and leaves x at 0.
  turned.transform().setEulerAngles({0, 0, 90});
  frames(60);  // they fly from their first frame on
  for (std::size_t i = 0; i < flying.size(); ++i)
    EXPECT_NEAR(flying[i]->transform().position().x, cases[i].expectedDistance, 1e-3f)
        << "kind " << static_cast<int>(cases[i].kind);
  EXPECT_NEAR(turned.transform().position().x, 0, 1e-3f);
  EXPECT_NEAR(turned.transform().position().y, 70, 1e-3f);
}

TEST_F(Bullets, Gun1ShakesAnEnemyWithHealthLeftAndRemovesItAtTheSecondHit) {
  LogCapture log;
  Ref<GameObject> target = &enemy({3, 0, 0}, 2);
  Ref<GameObject> first = &bullet(bulletTypes::gun1, {2.8f, 0, 0}).gameObject();
  frames(2);
  EXPECT_TRUE(gone(first));
  ASSERT_FALSE(gone(target));
  EXPECT_EQ(target->getComponent<EnemyScript>()->health, 1);
  EXPECT_EQ(hud().killCount, 1);  // a hit counts, also one the enemy survives
  EXPECT_TRUE(log.contains("collided with EnemyBat(Clone)"));
  EXPECT_TRUE(log.contains("bullet 1 hit"));
  ASSERT_EQ(count("Explosion1"), 1);
  // The blast appears one unit ahead of the bullet, at 2.8 + 1, and not at the enemy's own 3.
  EXPECT_EQ(live("Explosion1")[0]->transform().position(), glm::vec3(3.8f, 0, 0));
  EXPECT_NE(target->transform().position(), glm::vec3(3, 0, 0));  // shaking
  frames(40);
  // An exact comparison: the shake has to restore the resting position itself, without any
  // leftover offset.
  EXPECT_EQ(target->transform().position(), glm::vec3(3, 0, 0));  // and back at rest

  // The first hit took health from 2 to 1, so this one uses up the last point.
  bullet(bulletTypes::gun1, {2.8f, 0, 0});
  frames(2);
  EXPECT_TRUE(gone(target));
  EXPECT_EQ(hud().killCount, 2);
}

TEST_F(Bullets, Gun1OnAnEnemyWithoutItsScriptStillSpendsTheBulletAndCounts) {
  Ref<GameObject> target = &enemy({3, 0, 0});
  Ref<GameObject> shot = &bullet(bulletTypes::gun1, {2.8f, 0, 0}).gameObject();
  frames(2);
  EXPECT_FALSE(gone(target));
  EXPECT_TRUE(gone(shot));
  EXPECT_EQ(count("Explosion1"), 1);
  EXPECT_EQ(hud().killCount, 1);
}

TEST_F(Bullets, AGun3BulletPiercesARowOfEnemiesUntilItMeetsAPlatform) {
  std::vector<Ref<GameObject>> row;
  // Each enemy has health 2 but must fall to a single hit, unlike with gun1.
  for (float x : {2.0f, 4.0f, 6.0f}) row.push_back(&enemy({x, 0, 0}, 2));
  Ref<GameObject> wall = &thing("platfrom_high", {9, 0, 0}, false);
  Ref<GameObject> shot = &bullet(bulletTypes::gun3, {0, 0, 0}, 12).gameObject();
  frames(30);  // 6 units: through the row, short of the wall
  for (const auto& e : row) EXPECT_TRUE(gone(e));
  EXPECT_EQ(hud().killCount, 3);
  EXPECT_EQ(count("Explosion3"), 3);
  EXPECT_FALSE(gone(shot));
  // At 0.2 units a frame the bullet would now reach x 10, beyond the wall's centre at 9, if
  // nothing stopped it.
  frames(20);
  EXPECT_TRUE(gone(shot));
  EXPECT_FALSE(gone(wall));
  EXPECT_EQ(count("Explosion6"), 1);
}

TEST_F(Bullets, AGun4BulletKillsTwoEnemiesInARowAndAHeapMetInOneFrameWhole) {
  // A row is met one enemy after the other; a heap all in one frame, where every contact
  // counts, since the bullet is removed only at the frame's end.
  struct Case {
    const char* label;
    float y;
    int dead;
  };
  for (const Case& c : {Case{"row", 0.0f, 2}, Case{"heap", 3.0f, 3}}) {
    SCOPED_TRACE(c.label);
    std::vector<Ref<GameObject>> enemies;
    for (int i = 0; i < 3; ++i)
      enemies.push_back(
          &enemy(c.y == 0 ? glm::vec3(2.0f + 2.0f * i, c.y, 0) : glm::vec3(2, c.y, 0)));
    const int kills = hud().killCount;
    const int blasts = count("Explosion4");
    Ref<GameObject> shot = &bullet(bulletTypes::gun4, {0, c.y, 0}, 12).gameObject();
    frames(45);
    EXPECT_TRUE(gone(shot));
    int dead = 0;
    for (const auto& e : enemies) dead += gone(e) ? 1 : 0;
    EXPECT_EQ(dead, c.dead);
    EXPECT_EQ(hud().killCount, kills + c.dead);
    EXPECT_EQ(count("Explosion4"), blasts + c.dead);
  }
}

TEST_F(Bullets, AGun2BulletIsSpentOnTheEnemiesItMeetsInItsFirstContactFrame) {
  Ref<GameObject> a = &enemy({2, 0, 0});
  Ref<GameObject> b = &enemy({2.1f, 0, 0});  // overlapping: met in the same frame
  Ref<GameObject> behind = &enemy({5, 0, 0});
  Ref<GameObject> shot = &bullet(bulletTypes::gun2, {0, 0, 0}, 12).gameObject();
  frames(40);
  EXPECT_TRUE(gone(shot));
  EXPECT_TRUE(gone(a));
  EXPECT_TRUE(gone(b));
  EXPECT_FALSE(gone(behind));
  EXPECT_EQ(hud().killCount, 2);
  EXPECT_EQ(count("Explosion2"), 2);
}

TEST_F(Bullets, AGun1BulletTouchingTwoEnemiesInOneFrameHurtsBoth) {
  Ref<GameObject> a = &enemy({2, 0, 0}, 2);
  Ref<GameObject> b = &enemy({2.1f, 0, 0}, 1);
  Ref<GameObject> shot = &bullet(bulletTypes::gun1, {0, 0, 0}, 12).gameObject();
  frames(40);
  EXPECT_TRUE(gone(shot));
  ASSERT_FALSE(gone(a));
  EXPECT_EQ(a->getComponent<EnemyScript>()->health, 1);
  EXPECT_TRUE(gone(b));  // its last hit point
  EXPECT_EQ(hud().killCount, 2);
  EXPECT_EQ(count("Explosion1"), 2);
}

TEST_F(Bullets, TheBeamAndAGun2BulletMeetingOneEnemyInOneFrameEachCountTheirKill) {
  Ref<GameObject> target = &enemy({2, 0, 0}, 2);
  // Both touch it from the first frame on, so both contacts begin in the same frame.
  thing("laser_gun5", {2.5f, 0, 0}, false, true, {2, 0.5f, 1});
  bullet(bulletTypes::gun2, {1.5f, 0, 0});
  frames(1);
  EXPECT_TRUE(gone(target));
  EXPECT_EQ(hud().killCount, 2);
  EXPECT_EQ(count("Explosion2"), 1);
}

TEST_F(Bullets, PlatformsStopGuns1To4AndLetTheBeamThrough) {
  const bulletTypes kinds[] = {bulletTypes::gun1, bulletTypes::gun2, bulletTypes::gun3,
                               bulletTypes::gun4, bulletTypes::gun5};
  // The platform spans x -20 to 20 with its top at 0.5, so all five bullets, at y 0.3, start
  // inside it.
  thing("platfrom_long", {0, 0, 0}, false, false, {40, 1, 1});
  std::vector<Ref<GameObject>> shots;
  for (int i = 0; i < 5; ++i)
    shots.push_back(
        &bullet(kinds[i], {-10.0f + 4.0f * static_cast<float>(i), 0.3f, 0}).gameObject());
  frames(2);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(gone(shots[i])) << "gun " << i + 1;
  EXPECT_FALSE(gone(shots[4]));
  std::vector<float> blastX;
  for (GameObject* blast : live("Explosion6")) {
    EXPECT_FLOAT_EQ(blast->transform().position().y, 0.3f);
    blastX.push_back(blast->transform().position().x);
  }
  // Sorted because the blasts need not be listed in the order of the shots.
  std::sort(blastX.begin(), blastX.end());
  EXPECT_EQ(blastX, (std::vector<float>{-9, -5, -1, 3}));  // one unit ahead of each bullet
}

TEST_F(Bullets, TheBeamKindRemovesEnemiesWithoutCounting) {
  // Health 2 does not help against the beam: one contact removes the enemy, where gun1 would need
  // two hits.
  Ref<GameObject> target = &enemy({0, 0, 0}, 2);
  bullet(bulletTypes::gun5, {0.2f, 0, 0});
  frames(2);
  EXPECT_TRUE(gone(target));
  EXPECT_EQ(hud().killCount, 0);
  EXPECT_EQ(count("Explosion5"), 1);
}

// The longest game step a frame may take, with the game's own bullet templates: a shot sweeps
// the whole step, so an enemy anywhere along it is met. Each placement is a lane of its own.
TEST_F(Bullets, AtTheLongestStepEveryBulletMeetsAnEnemyAnywhereAlongItsWay) {
  constexpr int kPlacements = 20;
  auto shoot = [&](const char* templateName, bool sweeping) {
    GameObject* shot = engine_.scenes().templates().find(templateName, "");
    EXPECT_NE(shot, nullptr) << templateName;
    if (!shot) return 0;
    std::vector<Ref<GameObject>> targets;
    for (int i = 0; i < kPlacements; ++i) {
      float lane = 2.0f * static_cast<float>(i);
      // Thin, as a bat's body is: the gap a step leaves behind is then wide.
      GameObject& target = thing("EnemyBat(Clone)", {1.0f + 0.27f * static_cast<float>(i), lane, 0},
                                 true, false, {0.3f, 1, 1});
      targets.push_back(&target);
      GameObject& copy = world().instantiate(*shot, {0, lane, 0}, glm::quat(1, 0, 0, 0));
      if (!sweeping) copy.getComponent<Rigidbody>()->setContinuous(false);
    }
    const int kills = hud().killCount;
    for (int i = 0; i < 6; ++i) {  // at 18 units a second, well past the last placement
      engine_.input().beginFrame();
      engine_.frame(Clock::kMaxFrameTime);
    }
    for (const auto& target : targets)
      if (target) destroy(*target);
    frames(1);
    return hud().killCount - kills;
  };
  for (const char* name : {"Bullet1", "Bullet2", "Bullet3", "Bullet4"})
    EXPECT_EQ(shoot(name, true), kPlacements) << name;
  // Where each frame leaves it, a bullet overlaps only some of them.
  EXPECT_LT(shoot("Bullet2", false), kPlacements);
}

}  // namespace
}  // namespace qm
