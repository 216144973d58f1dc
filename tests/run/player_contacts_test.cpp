// What the player does with what it touches: coins, pickups, zappers, enemies, the fall catcher,
// and the two timed power-ups. Contacts are handed to the player directly, as the physics pass
// hands them, so each case sees exactly one contact.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/assets/asset_store.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/controller_collider_hit.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/tween.h"
#include "run/enemy_dead_script.h"
#include "run/flat_ground_body.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "run_interface/power_up_timer.h"

namespace qm {
namespace {

// Builds a small run world by hand, with no scene file, and checks the player's contact rules
// against it. Each test makes a named object with `thing`, passes it to the player through `touch`
// (trigger entry) or `runInto` (solid hit), then reads the outcome from the interface, the game
// controller and the player's statics. The player tells contacts apart by object name, so those
// strings are the real input. Counters and flags change within the call, removed objects are gone
// after the next frame, and timed effects need `seconds`. A gun pickup freezes the game, so tests
// wait 2.1 s before the next one.
class PlayerContacts : public test::RunFixture {
 protected:
  // Every object and field the player refers to is wired up before the single frame at the end, so
  // no component runs its first update with a reference still unset.
  PlayerContacts() {
    World& world = engine_.world();
    hud_ = &world.createObject("InGameUI").addComponent<InGameUIController>();
    game_ = &world.createObject("GameController").addComponent<GameController>();
    camera_ = &world.createObject("Main Camera");
    GameObject& timer = world.createObject("PowerupTimer");
    GameObject& count = world.createObject("CountDown");
    count.transform().setParent(&timer.transform(), false);
    timer_ = &timer.addComponent<PowerUpTimer>();
    timer_->countDown = &count.addComponent<TextMesh>();

    GameObject& body = world.createObject("Player");
    body.setTag("Player");
    GameObject& shield = world.createObject("Shield");
    shield.transform().setParent(&body.transform(), false);
    bubble_ = &shield.addComponent<Renderer>();
    GameObject& magnet = world.createObject("MagnetPower");
    magnet.transform().setParent(&body.transform(), false);
    // Off from the start, like the indicator below, so a test that later finds it active knows a
    // pickup switched it on.
    magnet.setActive(false);
    GameObject& indicator = world.createObject("BulletIndicator");
    indicator.setActive(false);
    player_ = &body.addComponent<PlayerController>();
    player_->Shield = &shield;
    player_->MagnetPower = &magnet;
    player_->BulletIndicator = &indicator;
    player_->bulletRemainingCount = &indicator.addComponent<TextMesh>();
    player_->GunMeterial = &material("gun_in_hand");
    player_->bulletIconMaterial = &material("ammo_icon");
    for (const char* name : {"gun1", "gun2", "gun3", "gun4", "gun5"}) texture(name);
    player_->Gun2Texture = &texture("gun2");
    player_->Gun3Texture = &texture("gun3");
    player_->Gun4Texture = &texture("gun4");
    player_->Gun5Texture = &texture("gun5");
    // Order matters: gun 2 shows the first entry and gun 3 the second, so the index is the gun
    // number less two.
    player_->bullettextures = {&texture("ammo2"), &texture("ammo3"), &texture("ammo4")};
    player_->setBody(std::make_unique<test::FlatGroundBody>(
        body, std::vector<test::GroundStrip>{{-1000, 1000, 0}}));
    // The controller whose contacts the enemy tests hand over.
    controller_ = &world.createObject("Probe").addComponent<CharacterController>();
    // An enemy killed by landing on it leaves a copy of this template, which the landing test
    // looks up as "Smoke(Clone)".
    game_->SmokeParticle = &makeTemplate("Smoke");
    frame();
  }

  // A live object with a renderer and a box collider, `trigger` or solid, at `at`.
  GameObject& thing(const std::string& name, glm::vec3 at = {0, 0, 0}, bool trigger = true) {
    GameObject& made = engine_.world().createObject(name);
    made.transform().setPosition(at);
    made.addComponent<Renderer>();
    made.addComponent<BoxCollider>().setTrigger(trigger);
    return made;
  }
  // Needs an object with a BoxCollider, as `thing` makes; the pointer is dereferenced unchecked.
  // No frame runs here, so a test can look at the state between the contact and the removal.
  void touch(GameObject& other) { player_->onTriggerEnter(*other.getComponent<BoxCollider>()); }
  void runInto(GameObject& other) {
    // The same vectors and distance go into every hit, whether the enemy is below or level. What
    // separates a stomp from a collision in these tests is therefore the height of the two
    // objects, set through `placePlayer` and `thing`.
    ControllerColliderHit hit{*other.getComponent<BoxCollider>(),
                              other,
                              other.transform().position(),
                              {-1, 0, 0},
                              {1, 0, 0},
                              0.1f,
                              *controller_};
    player_->onControllerColliderHit(hit);
  }
  void placePlayer(glm::vec3 at) { player_->transform().setPosition(at); }
  // True only while a tween is live on the camera, so an earlier punch has to finish before a test
  // can show that a contact caused none.
  bool cameraPunched() { return Tween::count(*camera_) > 0; }

  InGameUIController* hud_;
  GameController* game_;
  GameObject* camera_;
  PowerUpTimer* timer_;
  PlayerController* player_;
  Renderer* bubble_;
  // Only fills the controller reference that a hit must carry; the player itself moves on the
  // FlatGroundBody.
  CharacterController* controller_;
};

TEST_F(PlayerContacts, ACoinIsCountedAndGoneAtOnceWithoutTheMagnetAndLeftToFlyWithIt) {
  Ref<GameObject> plain = &thing("Coin(Clone)");
  touch(*plain);
  EXPECT_EQ(hud_->CollectedCoins, 1);
  // Collider and renderer are already off before any frame has run, while the object itself still
  // exists; the Ref empties only after the next frame.
  EXPECT_FALSE(plain->getComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(plain->getComponent<Renderer>()->enabled());
  frame();
  EXPECT_TRUE(plain.empty());
  EXPECT_EQ(player_->NameObj, "Coin(Clone)");

  player_->isMagnet = true;
  Ref<GameObject> pulled = &thing("CoinRow(Clone)/Coin3");
  touch(*pulled);
  frame();
  // Still the 1 from the plain coin: with the magnet on, the contact neither counts the coin nor
  // switches off its collider.
  EXPECT_EQ(hud_->CollectedCoins, 1);
  ASSERT_FALSE(pulled.empty());
  EXPECT_TRUE(pulled->getComponent<BoxCollider>()->enabled());
}

TEST_F(PlayerContacts, AZapperCostsALifeAtEveryEntryAndNothingWithTheShield) {
  GameObject& zapper = thing("Zapper1");
  touch(zapper);
  EXPECT_EQ(hud_->HelthCount, 2);
  EXPECT_TRUE(cameraPunched());
  // No frame passes between the two entries, so this also shows that there is no grace period
  // after a hit: 3 lives become 2, then 1.
  touch(zapper);
  EXPECT_EQ(hud_->HelthCount, 1);

  seconds(1.0);  // the punch has rung out
  ASSERT_FALSE(cameraPunched());
  player_->ActivateShield();
  touch(zapper);
  EXPECT_EQ(hud_->HelthCount, 1);
  EXPECT_FALSE(cameraPunched());
  EXPECT_EQ(engine_.world().find("Zapper1"), &zapper);  // zappers stay
}

TEST_F(PlayerContacts, TheShieldIsUpForTwentySecondsAndItsPickupIsLeftAloneWhileItIs) {
  Ref<GameObject> first = &thing("ShiledPickUp(Clone)");
  touch(*first);
  EXPECT_TRUE(player_->isShieldOn);
  EXPECT_TRUE(bubble_->enabled());
  EXPECT_FLOAT_EQ(timer_->secondsLeft(), 20.0f);
  frame();
  EXPECT_TRUE(first.empty());

  Ref<GameObject> second = &thing("ShiledPickUp(Clone)");
  touch(*second);
  frame();
  ASSERT_FALSE(second.empty());  // stays in the world, for no one
  EXPECT_TRUE(second->getComponent<BoxCollider>()->enabled());

  // Two single frames have already run since the pickup, about 0.03 s at 60 a second. This wait
  // ends near 19.93 s, with the shield still up, and the next 0.2 s passes the 20 s mark.
  seconds(19.9);
  EXPECT_TRUE(player_->isShieldOn);
  seconds(0.2);
  EXPECT_FALSE(player_->isShieldOn);
  EXPECT_FALSE(bubble_->enabled());
}

TEST_F(PlayerContacts, TwoMagnetsTenSecondsApartEndFifteenSecondsAfterTheFirst) {
  touch(thing("MagnetPickUp(Clone)"));
  EXPECT_TRUE(player_->isMagnet);
  EXPECT_TRUE(player_->MagnetPower->activeSelf());
  seconds(10.0);
  touch(thing("MagnetPickUp(Clone)"));
  // Now 14.9 s after the first pickup and 4.9 s after the second. The next wait reaches 15.1 s,
  // where the magnet ends: a second pickup neither restarts nor extends the time.
  seconds(4.9);
  EXPECT_TRUE(player_->isMagnet);
  seconds(0.2);
  EXPECT_FALSE(player_->isMagnet);
  EXPECT_FALSE(player_->MagnetPower->activeSelf());
}

TEST_F(PlayerContacts, TheMagnetLastsItsLevelLonger) {
  // A stored level adds that many seconds to the basic 15, so level 3 gives 18: still on at 17.9
  // s, off at 18.1 s.
  PlayerPrefs::SetInt("MagnetCount", 3);
  touch(thing("MagnetPickUp(Clone)"));
  seconds(17.9);
  EXPECT_TRUE(player_->isMagnet);
  seconds(0.2);
  EXPECT_FALSE(player_->isMagnet);
}

TEST_F(PlayerContacts, APickupAddsRoundsByTheStoredAmmunitionLevel) {
  struct Case {
    int storedLevel;  // -1: never stored
    int rounds;
  };
  // Ten rounds a level, with a missing level or 0 counted as 1. The never-stored case has to come
  // first, because later cases leave their level in the preferences.
  for (Case c : {Case{-1, 10}, Case{0, 10}, Case{1, 10}, Case{3, 30}, Case{5, 50}}) {
    SCOPED_TRACE(c.storedLevel);
    if (c.storedLevel >= 0) PlayerPrefs::SetInt("Gun2BulletCount", c.storedLevel);
    // The stock carries over from case to case (10, 20, 30, 60, 110), so the rounds gained are
    // measured as a difference, while the display and the log show the running total.
    int before = player_->bulletCount(GunType::gun2);
    LogCapture log;
    touch(thing("Gun2PickUp(Clone)"));
    int after = player_->bulletCount(GunType::gun2);
    EXPECT_EQ(after - before, c.rounds);
    EXPECT_EQ(player_->bulletRemainingCount->text(), "x" + std::to_string(after));
    EXPECT_EQ(log.lines().back(), "bullet 2 count " + std::to_string(after));
    seconds(2.1);  // past the power display
  }
}

// Levels no store writes are used as they are; the sums wrap at 32 bits rather than overflow.
TEST_F(PlayerContacts, OddStoredLevelsAreUsedWithoutOverflow) {
  constexpr int kHuge = std::numeric_limits<int>::max();
  // At ten rounds a level this goes far past the range of int. The checks below therefore compare
  // the log and the display with whatever stock results, not with a fixed number.
  PlayerPrefs::SetInt("Gun2BulletCount", kHuge);
  PlayerPrefs::SetInt("MagnetCount", kHuge);
  LogCapture log;
  touch(thing("Gun2PickUp(Clone)"));
  int stock = player_->bulletCount(GunType::gun2);
  EXPECT_EQ(log.lines().back(), "bullet 2 count " + std::to_string(stock));
  EXPECT_EQ(player_->bulletRemainingCount->text(), "x" + std::to_string(stock));
  seconds(2.1);
  touch(thing("Gun2PickUp(Clone)"));
  EXPECT_EQ(log.lines().back(),
            "bullet 2 count " + std::to_string(player_->bulletCount(GunType::gun2)));
  touch(thing("MagnetPickUp(Clone)"));
  EXPECT_TRUE(player_->isMagnet);
  // Lets frames run with the magnet's huge duration in force; 15 plus this level would not fit in
  // an int either.
  seconds(1.0);
}

TEST_F(PlayerContacts, AGunPickupTakesTheGunShowsItsAmmunitionAndFreezesForItsShow) {
  PlayerPrefs::SetInt("Gun2BulletCount", 3);
  Ref<GameObject> pickup = &thing("Gun2PickUp(Clone)");
  touch(*pickup);
  EXPECT_EQ(PlayerController::currentGunType, GunType::gun2);
  EXPECT_EQ(player_->GunMeterial->mainTexture(), &texture("gun2"));
  EXPECT_TRUE(player_->BulletIndicator->activeSelf());
  EXPECT_EQ(player_->bulletIconMaterial->mainTexture(), &texture("ammo2"));
  EXPECT_EQ(player_->bulletRemainingCount->text(), "x30");
  EXPECT_TRUE(game_->stopGameplay);
  frame();
  EXPECT_TRUE(pickup.empty());

  // Gun 3 in hand keeps gun 2's rounds in their stock; the next gun-2 pickup adds to them.
  seconds(2.1);
  touch(thing("Gun3PickUp(Clone)"));
  EXPECT_EQ(PlayerController::currentGunType, GunType::gun3);
  // Gun 3 has no stored level and gets the basic 10; the level 3 stored for gun 2 does not carry
  // over.
  EXPECT_EQ(player_->bulletCount(GunType::gun3), 10);
  EXPECT_EQ(player_->bulletIconMaterial->mainTexture(), &texture("ammo3"));
  seconds(2.1);
  touch(thing("Gun2PickUp(Clone)"));
  // The 30 rounds from the first pickup plus 30 more at the same level 3.
  EXPECT_EQ(player_->bulletCount(GunType::gun2), 60);
  EXPECT_EQ(player_->bulletRemainingCount->text(), "x60");
}

TEST_F(PlayerContacts, GunFourLogsItsLevelAloneAndTheLaserHidesTheAmmunition) {
  PlayerPrefs::SetInt("Gun4BulletCount", 2);
  LogCapture log;
  touch(thing("Gun4PickUp(Clone)"));
  // Guards the index below, which reads the last line but one. Gun 4 logs its bare level first and
  // then its stock, 2 levels giving 20, in a text without the space that gun 2's has.
  ASSERT_GE(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[log.lines().size() - 2], "2");
  EXPECT_EQ(log.lines().back(), "bullet4 count 20");
  EXPECT_TRUE(player_->BulletIndicator->activeSelf());
  seconds(2.1);

  touch(thing("Gun5PickUp(Clone)"));
  EXPECT_EQ(PlayerController::currentGunType, GunType::gun5);
  EXPECT_EQ(player_->GunMeterial->mainTexture(), &texture("gun5"));
  // The indicator was on for gun 4 just before, so this shows the laser pickup switching it off,
  // not merely leaving it off.
  EXPECT_FALSE(player_->BulletIndicator->activeSelf());
  EXPECT_TRUE(game_->stopGameplay);
}

TEST_F(PlayerContacts, LandingOnAnEnemyKillsItAndMeetingItLevelCostsALife) {
  placePlayer({0, 2.0f, 0});
  // Only 0.01 below the player's origin, and that is enough for a stomp; the second half uses
  // equal heights, which cost a life.
  Ref<GameObject> below = &thing("EnemyBat(Clone)", {0.5f, 1.99f, 0}, false);
  runInto(*below);
  EXPECT_EQ(hud_->killCount, 1);
  EXPECT_EQ(hud_->HelthCount, 3);
  frame();
  EXPECT_TRUE(below.empty());
  EXPECT_NE(engine_.world().find("Smoke(Clone)"), nullptr);

  // Level with the player's origin is a hit, not a stomp.
  placePlayer({0, 0, 0});
  GameObject& level = thing("EnemyType3Beetle(Clone)", {0.5f, 0, 0}, false);
  LogCapture log;
  runInto(level);
  EXPECT_EQ(hud_->HelthCount, 2);
  EXPECT_EQ(hud_->killCount, 1);
  // Set by a hit that still leaves 2 lives, so this flag alone does not mean the run is over; the
  // fall catcher test also checks `currentState` and the end flags.
  EXPECT_TRUE(PlayerController::isPlayerDead);
  EXPECT_TRUE(level.getComponent<BoxCollider>()->isTrigger());  // the player runs through it
  EXPECT_TRUE(cameraPunched());
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back(), "player at y : 0enemy at y :0");
}

TEST_F(PlayerContacts, WithTheShieldUpEveryEnemyTouchedDiesAndCounts) {
  player_->ActivateShield();
  placePlayer({0, 0, 0});
  // Higher than the player's origin, so without the shield this would be a costly hit, while the
  // bat below would be a stomp. With it both count as kills and no life is lost.
  GameObject& ahead = thing("EnemyWasp(Clone)", {0.5f, 0.5f, 0}, false);
  GameObject& below = thing("EnemyBat(Clone)", {0.5f, -1.0f, 0}, false);
  runInto(ahead);
  runInto(below);
  EXPECT_EQ(hud_->killCount, 2);
  EXPECT_EQ(hud_->HelthCount, 3);
  // The rename happens within the contact call, before any frame, so a repeated contact with the
  // dying enemy cannot count twice.
  EXPECT_EQ(ahead.name(), "used");
  EXPECT_EQ(below.name(), "used");
  EXPECT_NE(ahead.getComponent<EnemyDeadScript>(), nullptr);  // its death sequence runs
  runInto(ahead);                                             // no longer an enemy by name
  EXPECT_EQ(hud_->killCount, 2);
}

TEST_F(PlayerContacts, TheFallCatcherEndsTheRunOnceShieldOrNot) {
  player_->ActivateShield();
  GameObject& catcher = thing("GameOverCollider", {0, -6, 0}, false);
  runInto(catcher);
  EXPECT_EQ(PlayerController::currentState, PlayerStates::dead);
  EXPECT_TRUE(PlayerController::isPlayerDead);
  EXPECT_TRUE(hud_->isGamedEnded);
  EXPECT_TRUE(game_->isGameEnded);
  EXPECT_EQ(player_->speed, 0.0f);
  // A second contact must leave the state at dead; the shield raised at the start made no
  // difference to the first.
  runInto(catcher);
  EXPECT_EQ(PlayerController::currentState, PlayerStates::dead);
}

TEST_F(PlayerContacts, TheEntranceStandsThePlayerAndBlockTriggersChainTheCourse) {
  // The list needs an entry before the trigger is touched, since the new block is a copy of a
  // template from it.
  game_->spawnBlock = {&makeTemplate("Block")};
  touch(thing("CreateNewBlockTrigger"));
  frame();
  EXPECT_NE(engine_.world().find("Block(Clone)"), nullptr);
  touch(thing("PlayerEntranceTrigger"));
  EXPECT_EQ(PlayerController::currentState, PlayerStates::idle);
  touch(thing("Signpost"));  // matches nothing
  // The name is recorded even for an object that no rule matches, and the lives stay at 3.
  EXPECT_EQ(player_->NameObj, "Signpost");
  EXPECT_EQ(hud_->HelthCount, 3);
}

}  // namespace
}  // namespace qm
