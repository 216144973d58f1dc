// The player's guns: one shot per attack request with the gun in hand, the stocks of guns 2 to 4
// with their switch back to gun 1 and the ammunition read-out, and the laser's on-time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/core/log.h"
#include "platform/render/text_mesh.h"
#include "run/bullet_controller.h"
#include "run/flat_ground_body.h"
#include "run/player_controller.h"
#include "run/spawned_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/quiet_course.h"
#include "support/scripted_game_run.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

constexpr float kBulletSpeed = 30.0f;

class PlayerWeapons : public test::SpawnedFixture {
 protected:
  PlayerWeapons() {
    camera();
    game_ = &director();
    hud_ = &world().createObject("InGameUI").addComponent<InGameUIController>();

    GameObject& body = world().createObject("Player");
    body.setTag("Player");
    GameObject& indicator = world().createObject("BulletIndicator");
    indicator.setActive(false);
    GameObject& gun = child(body, "Gun", {0.8f, 0.45f, 0});
    GameObject& muzzle = child(body, "BulletStart", {1.2f, 0.45f, 0});
    GameObject& beam = child(body, "laser_gun5", {5.2f, 0.45f, 0});
    beam.setActive(false);

    player_ = &body.addComponent<PlayerController>();
    player_->BulletIndicator = &indicator;
    player_->bulletRemainingCount = &indicator.addComponent<TextMesh>();
    player_->GunObj = &gun;
    player_->bulletStartTransfrom = &muzzle.transform();
    player_->gun5 = &beam;
    player_->GunMeterial = &material("gun_in_hand");
    player_->bulletIconMaterial = &material("ammo_icon");
    player_->Gun1Texture = &texture("gun1");
    player_->Gun2Texture = &texture("gun2");
    player_->Gun3Texture = &texture("gun3");
    player_->Gun4Texture = &texture("gun4");
    player_->Gun5Texture = &texture("gun5");
    player_->bullettextures = {&texture("ammo2"), &texture("ammo3"), &texture("ammo4")};
    Ref<GameObject>* bullets[] = {&player_->bullet_for_gun1, &player_->bullet_for_gun2,
                                  &player_->bullet_for_gun3, &player_->bullet_for_gun4};
    for (int g = 0; g < 4; ++g) *bullets[g] = &bulletTemplate(g);
    player_->setBody(std::make_unique<test::FlatGroundBody>(
        body, std::vector<test::GroundStrip>{{-1000, 1000, 0}}));
    frame();
  }

  GameObject& child(GameObject& parent, const std::string& name, glm::vec3 at) {
    GameObject& made = world().createObject(name);
    made.transform().setParent(&parent.transform(), false);
    made.transform().setLocalPosition(at);
    return made;
  }
  // "Bullet1" ... "Bullet4": flying, solid bodies that hit what the run's bullets hit.
  GameObject& bulletTemplate(int gun) {
    GameObject& made = makeTemplate("Bullet" + std::to_string(gun + 1));
    made.addComponent<BoxCollider>().setSize({0.4f, 0.2f, 1});
    made.addComponent<Rigidbody>();
    auto& flight = made.addComponent<BulletController>();
    flight.currentBulletType = static_cast<bulletTypes>(gun);
    flight.speed_for_gun1 = flight.speed_for_gun3 = flight.speed_for_gun4 = kBulletSpeed;
    return made;
  }

  // The gun's pickup touched, then the two seconds of its show waited out.
  void pickUp(const std::string& pickup) {
    GameObject& made = thing(pickup + "(Clone)", player_->transform().position(), false, true);
    player_->onTriggerEnter(*made.getComponent<BoxCollider>());
    seconds(2.1);
  }
  // One attack request and the frame that uses it.
  void shoot() {
    hud_->isAttackButtonPressed = true;
    frame();
  }
  int copies(const std::string& bullet) { return count(bullet + "(Clone)"); }
  bool beamOn() const { return player_->gun5->activeSelf(); }
  Texture* gunShown() const { return player_->GunMeterial->mainTexture(); }

  GameController* game_;
  InGameUIController* hud_;
  PlayerController* player_;
};

TEST_F(PlayerWeapons, GunsTwoToFourFireTheirStockAndThenHoldGunOne) {
  struct Case {
    const char* pickup;
    GunType gun;
    const char* bullet;
    int shots;          // from one pickup of 10 rounds
    int left;           // rounds in stock afterwards
    int icon;           // entry of bullettextures the read-out shows
    bool timedRemoval;  // the copies go after 3 s
  };
  const Case cases[] = {{"Gun2PickUp", GunType::gun2, "Bullet2", 10, 0, 0, true},
                        {"Gun3PickUp", GunType::gun3, "Bullet3", 9, 1, 1, true},
                        {"Gun4PickUp", GunType::gun4, "Bullet4", 10, 0, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pickup);
    pickUp(c.pickup);
    ASSERT_EQ(PlayerController::currentGunType, c.gun);
    LogCapture log;
    int fired = 0;
    while (PlayerController::currentGunType == c.gun && fired < 20) {
      shoot();
      ++fired;
      EXPECT_FALSE(hud_->isAttackButtonPressed);
      EXPECT_TRUE(player_->BulletIndicator->activeSelf());
    }
    EXPECT_EQ(fired, c.shots);
    EXPECT_EQ(copies(c.bullet), c.shots);
    EXPECT_EQ(player_->bulletCount(c.gun), c.left);
    EXPECT_EQ(gunShown(), player_->Gun1Texture.get());
    // The read-out keeps showing what is left until gun 1 fires.
    EXPECT_EQ(player_->bulletRemainingCount->text(), "x" + std::to_string(c.left));
    EXPECT_EQ(player_->bulletIconMaterial->mainTexture(), player_->bullettextures[c.icon].get());

    // Gun 4 logs every shot, and its switch back once, after the last shot's own line.
    const auto& lines = log.lines();
    auto activated = std::count(lines.begin(), lines.end(), "gun 4 activated here ");
    EXPECT_EQ(activated, c.gun == GunType::gun4 ? c.shots : 0);
    auto off = std::find(lines.begin(), lines.end(), "gun 4 deactivated here ");
    if (c.gun == GunType::gun4) {
      ASSERT_NE(off, lines.end());
      EXPECT_EQ(std::count(off, lines.end(), "gun 4 activated here "), 0);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "gun 4 deactivated here "), 1);
      ASSERT_NE(off + 1, lines.end());
      EXPECT_EQ(*(off + 1), "gun changed here ");
    } else {
      EXPECT_EQ(off, lines.end());
    }

    shoot();  // gun 1 now
    EXPECT_EQ(copies("Bullet1"), 1);
    EXPECT_FALSE(player_->BulletIndicator->activeSelf());
    seconds(3.1);
    EXPECT_EQ(copies("Bullet1"), 0);
    EXPECT_EQ(copies(c.bullet), c.timedRemoval ? 0 : c.shots);

    // The next pickup adds its 10 to what was left: gun 3's kept round makes 11.
    pickUp(c.pickup);
    EXPECT_EQ(player_->bulletCount(c.gun), c.left + 10);
    EXPECT_EQ(player_->bulletRemainingCount->text(), "x" + std::to_string(c.left + 10));
  }
}

TEST_F(PlayerWeapons, ABulletLeavesTheMuzzleUnturnedAndTheGunIsPunched) {
  player_->transform().setEulerAngles({0, 0, 10});  // even a tilted runner fires along +x
  glm::vec3 gunRest = player_->GunObj->transform().localPosition();
  shoot();
  std::vector<GameObject*> shot = live("Bullet1(Clone)");
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_EQ(shot[0]->transform().rotation(), glm::quat(1, 0, 0, 0));
  // Fired after this frame's move, from where the muzzle is now; its flight starts next frame.
  glm::vec3 muzzle = player_->bulletStartTransfrom->position();
  EXPECT_NEAR(glm::distance(shot[0]->transform().position(), muzzle), 0, 1e-4f);
  frame();
  EXPECT_NE(player_->GunObj->transform().localPosition(), gunRest);
  EXPECT_NEAR(shot[0]->transform().position().x - muzzle.x, kBulletSpeed * kFrame, 1e-3f);
  EXPECT_NEAR(shot[0]->transform().position().y, muzzle.y, 1e-4f);
  seconds(0.4);
  EXPECT_EQ(player_->GunObj->transform().localPosition(), gunRest);
}

TEST_F(PlayerWeapons, AGunFourBulletKillsTwoOfARowAtMost) {
  pickUp("Gun4PickUp");
  std::vector<Ref<GameObject>> row;
  glm::vec3 muzzle = player_->bulletStartTransfrom->position();
  for (int i = 0; i < 25; ++i)
    row.push_back(&thing("EnemyBat(Clone)", {muzzle.x + 15.0f + 1.5f * i, muzzle.y, 0}, true));
  int kills = hud_->killCount;
  for (int i = 0; i < 10; ++i) {
    shoot();
    frames(2);
  }
  EXPECT_EQ(PlayerController::currentGunType, GunType::gun1);
  seconds(2.0);
  // Ten bullets, two each: the nearest twenty are gone and every bullet is spent.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(row[i].empty(), i < 20) << "enemy " << i;
  EXPECT_EQ(hud_->killCount, kills + 20);
  EXPECT_EQ(count("Explosion4"), 20);
  EXPECT_EQ(copies("Bullet4"), 0);
}

TEST_F(PlayerWeapons, TheLaserStaysOnForItsStoredLevelPlusOneAndAHalfSeconds) {
  struct Case {
    int level;  // -1: never stored
    double seconds;
  };
  for (Case c : {Case{-1, 1.5}, Case{5, 6.5}}) {
    SCOPED_TRACE(c.level);
    if (c.level >= 0) PlayerPrefs::SetInt("Gun5BulletCount", c.level);
    pickUp("Gun5PickUp");
    ASSERT_EQ(PlayerController::currentGunType, GunType::gun5);
    shoot();
    double firedAt = now();
    EXPECT_TRUE(beamOn());
    EXPECT_FALSE(player_->BulletIndicator->activeSelf());
    EXPECT_FALSE(hud_->isAttackButtonPressed);
    EXPECT_EQ(copies("Bullet1"), 0);  // the beam is no bullet
    int limit = 10 * 60;
    while (beamOn() && --limit > 0) {
      EXPECT_EQ(PlayerController::currentGunType, GunType::gun5);
      frame();
    }
    EXPECT_NEAR(now() - firedAt, c.seconds, 1.5 * kFrame);
    EXPECT_EQ(PlayerController::currentGunType, GunType::gun1);
    EXPECT_EQ(gunShown(), player_->Gun1Texture.get());
  }
}

TEST_F(PlayerWeapons, TheEarliestLaserEndStopsTheBeamAndALaterOneTakesBackAnyGun) {
  pickUp("Gun5PickUp");
  shoot();
  double firedAt = now();
  seconds(1.0);
  shoot();  // again while on: still on, and a second end 1.5 s from now
  EXPECT_TRUE(beamOn());
  while (beamOn() && now() - firedAt < 3.0) frame();
  EXPECT_NEAR(now() - firedAt, 1.5, 1.5 * kFrame);
  EXPECT_EQ(PlayerController::currentGunType, GunType::gun1);

  // Gun 3 picked up with the second end still pending: that end puts gun 1 back in hand, and the
  // rounds stay in stock for later.
  GameObject& pickup = thing("Gun3PickUp(Clone)", player_->transform().position(), false, true);
  player_->onTriggerEnter(*pickup.getComponent<BoxCollider>());
  ASSERT_EQ(PlayerController::currentGunType, GunType::gun3);
  while (PlayerController::currentGunType == GunType::gun3 && now() - firedAt < 4.0) frame();
  EXPECT_NEAR(now() - firedAt, 2.5, 1.5 * kFrame);
  EXPECT_EQ(PlayerController::currentGunType, GunType::gun1);
  EXPECT_EQ(gunShown(), player_->Gun1Texture.get());
  EXPECT_EQ(player_->bulletCount(GunType::gun3), 10);
  EXPECT_FALSE(beamOn());
}

TEST_F(PlayerWeapons, APressWhileNotRunningWaitsAndPressesInBetweenMakeOneShot) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen by a show" : "waiting at the start");
    int before = copies("Bullet1");
    if (frozen)
      game_->stopGameplay = true;
    else
      PlayerController::currentState = PlayerStates::idle;
    for (int i = 0; i < 3; ++i) {
      hud_->isAttackButtonPressed = true;
      frames(10);
    }
    EXPECT_EQ(copies("Bullet1"), before);
    EXPECT_TRUE(hud_->isAttackButtonPressed);
    game_->stopGameplay = false;
    PlayerController::currentState = PlayerStates::running;
    frame();
    EXPECT_EQ(copies("Bullet1"), before + 1);
    EXPECT_FALSE(hud_->isAttackButtonPressed);
    frames(5);
    EXPECT_EQ(copies("Bullet1"), before + 1);
  }
}

// The game binary through the run scene with its own templates: on the flat start ground a gun
// pickup, then a row of standing enemies that the runner meets unless its shots clear them
// first. Each gun gets a run of its own and as many shots as its row needs.
class GunScriptedRun : public ::testing::Test {
 protected:
  using Json = nlohmann::json;
  static constexpr int kPress = 200;  // the runner stands at the entrance well before it

  struct Case {
    int gun;      // 1 to 5; 1 needs no pickup
    int enemies;  // in the row, 1.5 units apart
    int shots;    // attack presses, 0.2 s apart
    int kills;    // the kill count the row leaves
  };

  Json run(const Case& c, std::string& log) {
    const test::TempFolder dir("guns-run");
    const std::string scenes = std::string(QM_TEST_FIXTURES) + "/../../scenes/";
    Json scene = test::runSceneWithoutSpawns();
    auto copy = [&](const std::string& name, float x, float y) {
      std::ifstream file(scenes + "templates/" + name + ".json");
      Json object = Json::parse(file);
      object["position"] = {x, y, 0};
      return object;
    };
    Json& objects = scene["objects"];
    if (c.gun > 1) objects.push_back(copy("Gun" + std::to_string(c.gun) + "PickUp", 3, 1.3f));
    for (int i = 0; i < c.enemies; ++i) {
      Json enemy = copy("EnemyType3Beetle", 12.0f + 1.5f * i, 1.7f);
      enemy["name"] = "EnemyType3Beetle" + std::to_string(i);
      for (Json& component : enemy["components"])
        if (component["type"] == "EnemyScript") component["speed"] = 0;
      objects.push_back(enemy);
    }
    std::ofstream((dir / "gameplay.json").string()) << scene.dump();

    // Gun 1 fires as the run starts; the others once the pickup's show is over.
    int first = c.gun == 1 ? kPress + 10 : kPress + 180;
    std::string script = "30 mouse_down 960 540\n31 mouse_up 960 540\n" + std::to_string(kPress) +
                         " mouse_down 960 540\n" + std::to_string(kPress + 1) +
                         " mouse_up 960 540\n";
    for (int i = 0; i < c.shots; ++i) {
      int at = first + 12 * i;
      script += std::to_string(at) + " key_down E\n" + std::to_string(at + 1) + " key_up E\n";
    }
    return qm::test::runScriptedGame(dir, (dir / "gameplay.json").string(), 5, kPress + 400, script,
                                     log);
  }
  static Json fields(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& o : dump["objects"])
      if (o["path"] == path)
        for (const Json& component : o["components"])
          if (component["type"] == type) return component["fields"];
    ADD_FAILURE() << path << " has no " << type;
    return Json::object();
  }
};

TEST_F(GunScriptedRun, EachGunClearsItsRowBeforeTheRunnerGetsThere) {
  // Gun 1 takes two hits an enemy and counts both; one gun-3 bullet goes through the whole row;
  // three gun-4 bullets kill two, two and one; the beam kills what it touches.
  const Case cases[] = {{1, 2, 4, 4}, {2, 3, 3, 3}, {3, 4, 1, 4}, {4, 5, 3, 5}, {5, 2, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("gun " + std::to_string(c.gun));
    std::string log;
    Json dump = run(c, log);
    Json hud = fields(dump, "InGameUI", "InGameUIController");
    EXPECT_EQ(hud["killCount"], c.kills);
    EXPECT_EQ(hud["HelthCount"], 3);  // no enemy was left to run into
    int left = 0;
    for (const Json& o : dump["objects"])
      left += o["name"].get<std::string>().rfind("EnemyType3Beetle", 0) == 0 ? 1 : 0;
    EXPECT_EQ(left, 0);
    for (const Json& o : dump["objects"]) {
      if (o["path"] == "Player/laser_gun5") {
        EXPECT_FALSE(o["activeSelf"].get<bool>());  // the beam's time is long up
      }
    }
  }
}

}  // namespace
}  // namespace qm
