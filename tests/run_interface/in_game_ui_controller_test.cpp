// The in-run interface in the real run scene: layout by screen shape, the read-outs and lives,
// the press and release dispatch of its buttons by mouse and by finger, pause, the stored
// shield, the power display and leaving the run.
#include "run_interface/in_game_ui_controller.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/power_up_timer.h"
#include "run_interface/run_scene_fixture.h"
#include "support/frame_steps.h"
#include "support/quiet_course.h"
#include "support/runner_stands.h"

namespace qm {
namespace {

// Where the scene puts the control groups: for screens that need no move.
constexpr float kLeftPlace = -4.6f;
constexpr float kRightPlace = 4.6f;

// The expected numbers are shifts added to kLeftPlace and kRightPlace, so 1280x800 and 800x480,
// with shifts of 0, must leave the groups exactly at -4.6 and 4.6.
TEST(HudLayout, TheControlGroupsMoveByTheScreensShape) {
  struct Case {
    glm::ivec2 screen;
    float left, right;
  };
  // For 2400x1080 the half width is 3.75 * 20 / 9 = 8.333 against 6.667 at 16:9, so each group
  // goes 1.667 further out on top of the 16:9 shift: left to -4.6 - 1.667 - 0.8 = -7.067, right to
  // 4.6 + 1.667 + 0.7 = 6.967.
  for (Case c : {Case{{1920, 1080}, -0.8f, 0.7f}, Case{{1280, 720}, -0.8f, 0.7f},
                 Case{{1024, 768}, 1.52f, -1.5f}, Case{{960, 640}, 0.6f, -0.5f},
                 Case{{1280, 1024}, 1.8f, -2.0f}, Case{{1280, 800}, 0, 0}, Case{{800, 480}, 0, 0},
                 // Wider than 16:9: as far from the edges as at 16:9 (half width 3.75 * 20 / 9).
                 Case{{2400, 1080},
                      -(3.75f * 20 / 9 - 3.75f * 16 / 9) - 0.8f,
                      3.75f * 20 / 9 - 3.75f * 16 / 9 + 0.7f}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    Engine engine(EngineConfig{c.screen, 1, {}, {}, nullptr});
    // No frame is stepped after this, so the groups must already be in place when the load
    // returns.
    engine.scenes().loadNow("gameplay");
    auto* hud = engine.world().findObjectOfType<InGameUIController>();
    ASSERT_TRUE(hud);
    EXPECT_NEAR(hud->leftAnchor->transform().localPosition().x, kLeftPlace + c.left, 1e-5f);
    EXPECT_NEAR(hud->rightAnchor->transform().localPosition().x, kRightPlace + c.right, 1e-5f);
    // The HUD waits at five times its size; once a run starts it shrinks to 1, which is why the
    // tests that measure or press buttons first let 60 frames pass.
    EXPECT_EQ(hud->Hud->transform().localScale(), glm::vec3(5.0f));
  }
}

// The screen rectangle (pixels) of what a renderer covers, through the camera that draws it.
Rect onScreen(const Camera& camera, const Renderer& renderer) {
  // Projects two opposite corners of the bounds and sorts them per axis, since the corner that is
  // lower in the world need not have the smaller pixel coordinate. overlapArea needs min to be no
  // greater than max.
  Bounds b = renderer.bounds();
  glm::vec3 low = camera.worldToScreenPoint(b.min());
  glm::vec3 high = camera.worldToScreenPoint(b.max());
  return {glm::min(glm::vec2(low), glm::vec2(high)), glm::max(glm::vec2(low), glm::vec2(high))};
}

// Both sides are tested before multiplying: for rectangles 10 pixels apart on both axes the size
// is (-10, -10), whose product would pass for an overlap of 100. Rectangles that only touch give
// 0.
float overlapArea(const Rect& a, const Rect& b) {
  glm::vec2 size = glm::min(a.max, b.max) - glm::max(a.min, b.min);
  return size.x > 0 && size.y > 0 ? size.x * size.y : 0.0f;
}

// Plays each screen shape up to a running runner and a HUD at its final size, then compares pixel
// rectangles. Measured earlier, the buttons would still have the size and place of the enlarged
// HUD.
TEST(HudLayout, TheJumpAndAttackButtonsLeaveTheRunnerInSightOnEveryScreenShape) {
  for (glm::ivec2 screen : {glm::ivec2{1920, 1080}, glm::ivec2{1280, 800}, glm::ivec2{1024, 768},
                            glm::ivec2{960, 640}, glm::ivec2{1280, 1024}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Engine engine(EngineConfig{screen, 1, {}, {}, nullptr});
    engine.scenes().loadNow("gameplay");
    test::stepFrame(engine);
    test::spawnOnlyCoins(*GameController::Static);
    ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine));
    // The tap that starts the run is made in the corner of the screen, a press in one frame and
    // the release in the next.
    test::stepFrame(engine, [](Input& in) { in.mouseDown({1, 1}); });
    test::stepFrame(engine, [](Input& in) { in.mouseUp({1, 1}); });
    test::stepFrames(engine, 60);  // the HUD has shrunk into place

    const Camera& world = *engine.world().find("Main Camera")->getComponent<Camera>();
    const Camera& ui = *InGameUIController::Static->InGameUICam;
    // The runner and the buttons are drawn by different cameras, so each is projected through its
    // own; only in screen pixels can the two be compared.
    Rect runner = onScreen(world, *engine.world().find("PlayerLook")->getComponent<Renderer>());
    Rect whole{{0, 0}, glm::vec2(screen)};
    for (const Ref<Renderer>& button : {InGameUIController::Static->JumpButtonRender,
                                        InGameUIController::Static->AttackButtonRender}) {
      Rect face = onScreen(ui, *button);
      // A button may cover less than 2% of the runner's rectangle: for a runner of 100 by 150
      // pixels that is under 300 of 15000.
      EXPECT_LT(overlapArea(face, runner), 0.02f * runner.size().x * runner.size().y)
          << button->gameObject().name();
      // The part of the button inside the screen equals its full area only if no edge of it lies
      // outside.
      EXPECT_FLOAT_EQ(overlapArea(face, whole), face.size().x * face.size().y)
          << button->gameObject().name() << " reaches off the screen";
    }
  }
}

// Opens the run scene and leaves the runner walking in; tests that need a run call startRun. The
// game and player pointers are plain ones into the loaded scene, so a test that loads the scene
// again and goes on using them must fetch them anew.
class Hud : public test::RunSceneFixture {
 protected:
  void SetUp() override {
    // A fatal failure in a helper returns from that helper alone; the wrapper makes SetUp stop
    // too, before it reads the controllers.
    ASSERT_NO_FATAL_FAILURE(openRunScene());
    game_ = GameController::Static.get();
    player_ = PlayerController::Static.get();
  }
  // Brings the run to a steady state in a fixed order: the course is emptied of hazards, the
  // runner reaches its stand, and only then comes the press, because a press during the walk-in
  // starts nothing.
  void startRun() {
    // Nothing on the course ends or freezes the run by chance.
    test::spawnOnlyCoins(*game_);
    ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine_));
    press();
    ASSERT_EQ(PlayerController::currentState, PlayerStates::running);
    frames(60);  // the HUD has shrunk into place
  }
  // The tests rely on no button lying under this point, so that a press or release here hits none.
  static glm::vec2 nowhere() { return {960, 540}; }
  // Faces are compared by texture pointer: in the button texture arrays index 0 is the face at
  // rest and index 1 the pressed one.
  Texture* face(const Ref<Renderer>& renderer) { return renderer->material().mainTexture(); }
  // Bullet copies in the world: what an attack request turns into once the player has run.
  int shots() {
    int fired = 0;
    for (const auto& object : engine_.world().objects()) {
      const std::string& name = object->name();
      // The name must begin with "Bullet" and also hold "(Clone)", which leaves out objects that
      // merely share the prefix. Bullets already due for destruction are not counted, so tests
      // take the count right before the shot and expect one more.
      if (name.rfind("Bullet", 0) == 0 && name.find("(Clone)") != std::string::npos &&
          !object->destroyRequested())
        ++fired;
    }
    return fired;
  }

  // Scene paths handed to pointOn and tap. They have to keep the spelling of the scene's objects,
  // as in ShiledPickUp.
  static constexpr const char* kJump = "InGameUI/Hud/LeftAnchor/JumpButton";
  static constexpr const char* kAttack = "InGameUI/Hud/RightAnchor/AttackButton";
  static constexpr const char* kPause = "InGameUI/Hud/RightAnchor/pauseBtn";
  static constexpr const char* kResume = "InGameUI/ResumeMenu/resumeBtn";
  static constexpr const char* kShield = "InGameUI/Hud/LeftAnchor/ShieldPower/ShiledPickUp";

  GameController* game_ = nullptr;
  PlayerController* player_ = nullptr;
};

TEST_F(Hud, WaitingShowsThePromptAndTheRunStartBringsTheHudIn) {
  EXPECT_FALSE(hud_->Hud->activeSelf());
  EXPECT_TRUE(hud_->TapToStart->activeInHierarchy());
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
  EXPECT_FALSE(hud_->Loadingmenu->activeSelf());
  EXPECT_FALSE(hud_->NewBestDistance->activeSelf());
  EXPECT_EQ(hud_->ShieldCountText->text(), " 0");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The best distance waits 40 units aside until the score card brings it back.
  EXPECT_FLOAT_EQ(hud_->BestDistanceText->transform().localPosition().x,
                  hud_->bestDistanceHome().x + 40.0f);
  startRun();
  EXPECT_TRUE(hud_->Hud->activeSelf());
  EXPECT_EQ(hud_->Hud->transform().localScale(), glm::vec3(1.0f));
  // The prompt is judged by its alpha: after startRun's 60 frames it must have faded out
  // completely.
  EXPECT_NEAR(hud_->TapToStart->getComponent<Renderer>()->material().color().a, 0.0f, 1e-6f);
}

TEST_F(Hud, TapToStartShowsOnceTheRunnerStandsAtTheStart) {
  // Being active is not enough: the prompt can be active in the scene while its renderer is off,
  // so both are asked.
  auto promptDrawn = [&] {
    return hud_->TapToStart->activeInHierarchy() &&
           hud_->TapToStart->getComponent<Renderer>()->enabled();
  };
  test::spawnOnlyCoins(*game_);
  ASSERT_NE(PlayerController::currentState, PlayerStates::idle);
  EXPECT_FALSE(promptDrawn()) << "a tap while the runner walks in starts nothing";
  press();
  EXPECT_FALSE(hud_->Hud->activeSelf()) << "the walk-in is not the run";
  // The wait is given its own step, so the prompt is checked before each frame of the walk-in and
  // not just at its start.
  ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands([&] {
    EXPECT_FALSE(promptDrawn());
    frame();
  }));
  // Once the runner stands, one more frame lets the interface react to it before the prompt is
  // expected.
  frame();
  EXPECT_TRUE(promptDrawn());
  press();
  EXPECT_TRUE(hud_->Hud->activeSelf());
}

// Floats hold these halves exactly, so they are true ties: 12.5 goes down to 12 and 13.5 up to 14,
// both even. -0.4 must show 0 without a minus sign, and going from 10000 to 1004 also shortens the
// text.
TEST_F(Hud, TheDistanceIsThePlayersXRoundedHalfToEven) {
  // The long ones too: a read-out is rewritten only when its number changes.
  for (auto [x, shown] :
       {std::pair{12.5f, " Distance : 12"}, std::pair{13.5f, " Distance : 14"},
        std::pair{-0.4f, " Distance : 0"}, std::pair{1234.5f, " Distance : 1234"},
        std::pair{9999.5f, " Distance : 10000"}, std::pair{1004.0f, " Distance : 1004"}}) {
    // Standing at the entrance the player stays where it is put.
    ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine_));
    player_->transform().setPosition({x, 0.52f, 0});
    frames(2);
    EXPECT_EQ(hud_->ingameDistanceText->text(), shown);
  }
  // The coin text is written by the call itself, with no frame between, while killCount is a field
  // that the interface picks up in its next frame.
  hud_->UpdateInGameCoinCount();
  EXPECT_EQ(hud_->ingameCoinText->text(), "Coins : 1");
  hud_->killCount = 4;
  frame();
  EXPECT_EQ(hud_->IngameKilltext->text(), "Kills : 4");
  // 14 ends in the digit already shown, so a comparison of the text's end alone could take "Kills
  // : 4" for current.
  hud_->killCount = 14;
  frame();
  EXPECT_EQ(hud_->IngameKilltext->text(), "Kills : 14");
}

TEST_F(Hud, LivesHideTheirIconsAndTheRunEndsAtNoneOrFewer) {
  startRun();
  EXPECT_EQ(hud_->lifeCountText->text(), "3");
  // The test sets the count directly and lets a frame pass; the icon of the lost life goes and the
  // ones below it stay.
  hud_->HelthCount = 2;
  frame();
  EXPECT_EQ(hud_->lifeCountText->text(), "2");
  EXPECT_FALSE(hud_->Helth3->activeSelf());
  EXPECT_TRUE(hud_->Helth2->activeSelf());
  hud_->HelthCount = 1;
  frame();
  EXPECT_FALSE(hud_->Helth2->activeSelf());
  EXPECT_TRUE(hud_->Helth1->activeSelf());
  EXPECT_FALSE(hud_->isGamedEnded);

  // No frame sees a count of exactly 0 here, so the end has to be taken at zero or below; a check
  // for equality would let the run go on.
  hud_->HelthCount = -1;  // two lives lost between two frame steps
  frame();
  EXPECT_TRUE(hud_->isGamedEnded);
  EXPECT_TRUE(game_->isGameEnded);
  EXPECT_EQ(PlayerController::currentState, PlayerStates::dead);
  EXPECT_TRUE(hud_->finalScoreBoard->activeSelf());
  EXPECT_FALSE(hud_->leftAnchor->activeSelf());
  EXPECT_FALSE(hud_->pauseButton->activeSelf());
  EXPECT_FALSE(hud_->ingameCoinText->gameObject().activeSelf());
  // The score board is active at once, but its card needs time to arrive at height 0.
  frames(60);
  EXPECT_NEAR(hud_->FinalScoreCard->transform().localPosition().y, 0.0f, 1e-3f);
}

// The press changes only the face and the place of the release decides the action, so the two
// halves are tried apart: jump to nothing, nothing to jump, and jump to attack.
TEST_F(Hud, AButtonActsWhereTheFingerOrMouseIsLifted) {
  startRun();
  // Pressed on jump, lifted over nothing: no jump; the face comes back with the release.
  pressAt(pointOn(kJump));
  EXPECT_EQ(face(hud_->JumpButtonRender), hud_->JumpButtonTexture[1].get());
  releaseAt(nowhere());
  EXPECT_FALSE(hud_->isJumpButtonPressed);
  EXPECT_EQ(face(hud_->JumpButtonRender), hud_->JumpButtonTexture[0].get());
  EXPECT_TRUE(hud_->jumpText->activeSelf());

  // Pressed on nothing, lifted over jump: a jump request, the punch, the hint gone.
  pressAt(nowhere());
  releaseAt(pointOn(kJump));
  // The player runs after the interface in the same frame, so the request is either still waiting
  // in the flag or already used, in which case the jump count has gone from 1 to 2.
  EXPECT_TRUE(hud_->isJumpButtonPressed || player_->currentJumpCount() == 2);
  EXPECT_GT(Tween::count(*hud_->JumpButton), 0);
  EXPECT_FALSE(hud_->jumpText->activeSelf());
  EXPECT_EQ(hud_->hitObjName, "JumpButton");

  // Pressed on jump, lifted over attack: the press half of jump, the release half of attack.
  frames(60);  // the jump is used and the runner is down again
  int fired = shots();
  pressAt(pointOn(kJump));
  EXPECT_EQ(face(hud_->JumpButtonRender), hud_->JumpButtonTexture[1].get());
  // The release over attack fires one shot and raises no jump, yet it also restores the face of
  // the jump button that was pressed.
  releaseAt(pointOn(kAttack));
  EXPECT_FALSE(hud_->isJumpButtonPressed);
  EXPECT_EQ(shots(), fired + 1);
  EXPECT_FALSE(hud_->attackText->activeSelf());
  EXPECT_EQ(face(hud_->JumpButtonRender), hud_->JumpButtonTexture[0].get());
}

TEST_F(Hud, FingersAreDispatchedOnTheirOwnAndAFingerLiftedRestoresTheFaces) {
  startRun();
  glm::vec2 jump = pointOn(kJump), attack = pointOn(kAttack);
  frame([&](Input& in) {
    in.touchBegin(1, jump);
    in.touchBegin(2, attack);
  });
  EXPECT_EQ(face(hud_->JumpButtonRender), hud_->JumpButtonTexture[1].get());
  EXPECT_EQ(face(hud_->AttackButtonRender), hud_->AttackButtonTexture[1].get());
  // The finger on jump stays down while the one on attack is lifted. The player runs after the
  // interface in the frame, so the request it raised is used by a shot in that same frame.
  int fired = shots();
  frame([&](Input& in) { in.touchEnd(2, attack); });
  EXPECT_FALSE(hud_->isAttackButtonPressed);
  EXPECT_EQ(shots(), fired + 1);
  EXPECT_FALSE(hud_->attackText->activeSelf());
  EXPECT_EQ(face(hud_->AttackButtonRender), hud_->AttackButtonTexture[0].get());
  // Lifting the other finger did not end this one's press: its own release still makes the jump.
  frame([&](Input& in) { in.touchEnd(1, jump); });
  EXPECT_TRUE(hud_->isJumpButtonPressed || player_->currentJumpCount() == 2);
  EXPECT_EQ(face(hud_->JumpButtonRender), hud_->JumpButtonTexture[0].get());
}

TEST_F(Hud, TheMouseIsIgnoredWhileAFingerIsDown) {
  startRun();
  // This finger is not lifted again, so both halves of the mouse tap on pause fall while it is
  // down, and the release that would otherwise pause must do nothing.
  frame([](Input& in) { in.touchBegin(1, nowhere()); });
  glm::vec2 pause = pointOn(kPause);
  pressAt(pause);
  releaseAt(pause);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
  EXPECT_EQ(face(hud_->pauseBtnRender), hud_->pauseBtnTexture[0].get());
}

TEST_F(Hud, PauseHoldsTheGameClockAndResumeBringsEverythingBack) {
  startRun();
  PlayerPrefs::SetInt("ShieldCount", 1);
  // The running interface keeps its own count, read from the stored value when the scene loads, so
  // both are set here to agree.
  hud_->ShieldPowerCount = 1;
  tap(kShield);  // a countdown runs into the pause
  tap(kPause);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(hud_->resumeMenu->activeSelf());
  for (GameObject* hidden :
       {hud_->leftAnchor.get(), hud_->rightAnchor.get(), hud_->pauseButton.get(),
        hud_->ShieldPower.get(), hud_->PowerupTimer.get(), &hud_->ingameCoinText->gameObject(),
        &hud_->ingameDistanceText->gameObject()})
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
  // The kill count is the read-out that stays on screen in a pause, which is why it is missing
  // from the list of hidden objects.
  EXPECT_TRUE(hud_->IngameKilltext->gameObject().activeInHierarchy());
  double clock = now();
  float x = player_->transform().position().x;
  // Frames keep being stepped during the pause; the clock and the runner must stand still all the
  // same.
  frames(30);
  EXPECT_EQ(now(), clock);
  EXPECT_EQ(player_->transform().position().x, x);

  tap(kResume);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
  for (GameObject* shown :
       {hud_->leftAnchor.get(), hud_->rightAnchor.get(), hud_->pauseButton.get(),
        hud_->ShieldPower.get(), hud_->PowerupTimer.get(), &hud_->ingameCoinText->gameObject(),
        &hud_->ingameDistanceText->gameObject()})
    EXPECT_TRUE(shown->activeSelf()) << shown->name();
  auto* timer = hud_->PowerupTimer->getComponent<PowerUpTimer>();
  // The countdown began at 20 seconds, so more than 19 left shows that hiding the timer neither
  // ended nor cleared it.
  EXPECT_GT(timer->secondsLeft(), 19.0f);
  frames(30);
  EXPECT_GT(player_->transform().position().x, x);
}

TEST_F(Hud, AStoredShieldIsSpentOnceWhileTheShieldIsDownAndTheCountIsWrittenAtOnce) {
  PlayerPrefs::SetInt("ShieldCount", 3);
  // The stored count is read on load, so the scene is loaded again after writing it. That replaces
  // the controllers, and the fixture's pointers are fetched anew before use.
  engine_.scenes().loadNow("gameplay");
  frame();
  hud_ = InGameUIController::Static.get();
  game_ = GameController::Static.get();
  player_ = PlayerController::Static.get();
  EXPECT_EQ(hud_->ShieldCountText->text(), " 3");
  startRun();
  pressAt(pointOn(kShield));
  EXPECT_FALSE(player_->isShieldOn);  // a press only clicks
  releaseAt(pointOn(kShield));
  EXPECT_TRUE(player_->isShieldOn);
  EXPECT_EQ(hud_->ShieldCountText->text(), " 2");
  EXPECT_EQ(PlayerPrefs::GetInt("ShieldCount", -1), 2);
  // The tolerance of 0.05 seconds leaves room for up to three frames of 1/60 second.
  EXPECT_NEAR(PowerUpTimer::staticInst->secondsLeft(), 20.0f, 0.05f);

  tap(kShield);  // the shield is still up
  EXPECT_EQ(hud_->ShieldPowerCount, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("ShieldCount", -1), 2);
}

TEST_F(Hud, WithNoStoredShieldTheButtonOnlyClicks) {
  startRun();
  tap(kShield);
  EXPECT_FALSE(player_->isShieldOn);
  EXPECT_EQ(hud_->ShieldCountText->text(), " 0");
  // The default of -1 comes back only while the key does not exist, so the tap must not have
  // written even a 0.
  EXPECT_EQ(PlayerPrefs::GetInt("ShieldCount", -1), -1);
}

TEST_F(Hud, TheAttackButtonTurnsAtEveryReleaseAndTheKeysLeaveTheHintsAlone) {
  startRun();
  frame([](Input& in) { in.keyDown(Key::Space); });
  EXPECT_TRUE(hud_->jumpText->activeSelf());
  EXPECT_GT(Tween::count(*hud_->JumpButton), 0);
  int fired = shots();
  frame([](Input& in) { in.keyDown(Key::E); });
  EXPECT_FALSE(hud_->isAttackButtonPressed);  // used by the shot the player fired at once
  EXPECT_EQ(shots(), fired + 1);
  EXPECT_TRUE(hud_->attackText->activeSelf());

  frames(40);  // the punches ring out
  tap(kAttack);
  EXPECT_FALSE(hud_->attackText->activeSelf());
  // Each tap turns the button by -30 degrees, read back in the 0 to 360 range: 330, then 300. The
  // shot fired by the key before must not have turned it, or this would already be 300.
  EXPECT_NEAR(hud_->AttackButton->transform().localEulerAngles().z, 330.0f, 1e-3f);
  frames(40);
  tap(kAttack);
  EXPECT_NEAR(hud_->AttackButton->transform().localEulerAngles().z, 300.0f, 1e-3f);
}

// At 60 frames a second the show lasts 120 frames of game time. 60 before the pause and 55 after
// it make about 115, so play is still frozen; 10 more pass the mark. If the 120 paused frames
// counted, the show would be over before the resume.
TEST_F(Hud, AGunsShowFreezesTwoSecondsOfGameTimeAndAPauseLengthensIt) {
  startRun();
  PlayerController::currentGunType = GunType::gun4;
  hud_->showPowerDisplay();
  EXPECT_TRUE(game_->stopGameplay);
  EXPECT_TRUE(hud_->powerShow->activeSelf());
  // The icon's index is not the gun's number: gun4 uses entry 2.
  EXPECT_EQ(hud_->powerIconMaterial->mainTexture(), hud_->powerIconTextures[2].get());
  EXPECT_TRUE(hud_->powerAnimation->isPlaying());
  frames(60);
  tap(kPause);
  frames(120);
  tap(kResume);
  frames(55);
  EXPECT_TRUE(game_->stopGameplay);
  frames(10);
  EXPECT_FALSE(game_->stopGameplay);
  EXPECT_FALSE(hud_->powerShow->activeSelf());
}

TEST_F(Hud, TryAgainReloadsTheRunASecondLaterUnderTheLoadingOverlay) {
  startRun();
  tap(kPause);
  tap("InGameUI/ResumeMenu/TryAgainBtn");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(hud_->Loadingmenu->activeSelf());
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
  // The scene has the same name before and after the reload, so the name cannot show when it
  // happens. This reference turns empty once the old controller is destroyed: not yet after 55
  // frames, but by 65, around the one-second mark.
  Ref<InGameUIController> old = hud_;
  frames(55);
  EXPECT_FALSE(old.empty());
  frames(10);
  EXPECT_TRUE(old.empty());
  EXPECT_EQ(engine_.scenes().activeSceneName(), "gameplay");
}

TEST_F(Hud, HomeAndTheBackKeyGoToTheMenu) {
  startRun();
  tap(kPause);
  tap("InGameUI/ResumeMenu/HomeBtn");
  EXPECT_TRUE(hud_->Loadingmenu->activeSelf());
  // Leaving from the pause menu also waits about a second under the overlay; 65 frames get past
  // it.
  frames(65);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");

  engine_.scenes().loadNow("gameplay");
  frame();
  // The back key is tried in a fresh scene with no run started, and takes effect within a few
  // frames instead of a second.
  frame([](Input& in) { in.keyDown(Key::Escape); });
  frame([](Input& in) { in.keyUp(Key::Escape); });
  frame();
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
}

}  // namespace
}  // namespace qm
