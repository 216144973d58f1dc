#include "run/player_controller.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "presentation/uv_scrolling.h"
#include "run/flat_ground_body.h"
#include "run/game_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm {
namespace {

class Runner : public test::RunFixture {
 protected:
  // The player at (0, 0) over `ground`, with the run director, the HUD and one scroller.
  void build(std::vector<test::GroundStrip> ground, bool startNow = true) {
    hud_ = &engine_.world().createObject("HUD").addComponent<InGameUIController>();
    game_ = &engine_.world().createObject("GameController").addComponent<GameController>();
    GameObject& background = engine_.world().createObject("worldBackground");
    background.addComponent<Renderer>();
    scroller_ = &background.addComponent<UVScrolling>();

    GameObject& playerObject = engine_.world().createObject("Player");
    playerObject.setTag("Player");
    GameObject& look = engine_.world().createObject("Look");
    look.transform().setParent(&playerObject.transform(), false);
    look_ = &look.addComponent<Renderer>();
    GameObject& shield = engine_.world().createObject("Shield");
    shield.transform().setParent(&playerObject.transform(), false);
    shield.addComponent<Renderer>();
    player_ = &playerObject.addComponent<PlayerController>();
    player_->playerRenderer = &look;
    player_->Shield = &shield;
    for (int i = 0; i < 4; ++i)
      player_->playerRunCycleTexture.push_back(&texture("run" + std::to_string(i)));
    for (int i = 0; i < 3; ++i)
      player_->PlayerAttack1Textures.push_back(&texture("attack" + std::to_string(i)));
    player_->setBody(
        std::make_unique<test::FlatGroundBody>(playerObject, std::move(ground), &moves_));
    if (startNow) frame();
  }
  glm::vec3 position() const { return player_->transform().position(); }
  const Texture* shown() { return look_->material().mainTexture(); }
  // Runs until the player stands on ground again (at most `limit` frames).
  int framesUntilLanded(int limit = 240) {
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (position().y <= 1e-4f && player_->currentJumpCount() == 1) return i;
    }
    return -1;
  }

  InGameUIController* hud_;
  GameController* game_;
  UVScrolling* scroller_;
  Renderer* look_;
  PlayerController* player_;
  int moves_ = 0;
};

TEST_F(Runner, TheStartStepSetsTheStaticsAfresh) {
  PlayerController::currentState = PlayerStates::dead;
  PlayerController::isPlayerDead = true;
  PlayerController::currentGunType = GunType::gun4;
  Texture& gun1 = texture("gun1");
  auto gunLook = std::make_unique<Material>("gunLook");
  Material& gunMaterial = static_cast<Material&>(engine_.assets().add(std::move(gunLook)));
  build({{-100, 100, 0}}, false);
  player_->Gun1Texture = &gun1;
  player_->GunMeterial = &gunMaterial;
  frame();
  EXPECT_EQ(PlayerController::Static.get(), player_);
  EXPECT_EQ(PlayerController::currentState, PlayerStates::running);
  EXPECT_FALSE(PlayerController::isPlayerDead);
  EXPECT_EQ(PlayerController::currentGunType, GunType::gun1);
  EXPECT_FALSE(player_->Shield->getComponent<Renderer>()->enabled());
  EXPECT_EQ(gunMaterial.mainTexture(), &gun1);
}

TEST_F(Runner, WithNoInputItRunsRightOnTheGroundAndTurnsItsFrames) {
  build({{-100, 100, 0}});
  frames(60);
  // The first frame only settles it on the ground; then 6 units a second.
  EXPECT_NEAR(position().x, 6.0f, 1e-3f);
  EXPECT_FLOAT_EQ(position().y, 0.0f);
  // Published at the start of the frame step, before this frame's move.
  EXPECT_NEAR(PlayerController::PlayerCurrentPosition.x, 6.0f - 0.1f, 1e-3f);
  EXPECT_TRUE(scroller_->enabled());
  // 12 frames a second over 4 frames: the counter wraps every 4 / 12 s.
  std::vector<const Texture*> seen;
  for (int i = 0; i < 30; ++i) {
    frame();
    seen.push_back(shown());
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), player_->playerRunCycleTexture[3].get()),
            seen.end());
  for (const Texture* t : seen) EXPECT_NE(t, nullptr);
}

TEST_F(Runner, ThreePressesFromTheGroundGiveTwoJumpsAndTheThirdFiresOnLanding) {
  build({{-100, 500, 0}});
  frames(5);
  hud_->isJumpButtonPressed = true;
  frame();
  EXPECT_FALSE(hud_->isJumpButtonPressed);
  EXPECT_EQ(player_->currentJumpCount(), 2);
  frames(10);
  hud_->isJumpButtonPressed = true;
  frame();
  EXPECT_FALSE(hud_->isJumpButtonPressed);
  EXPECT_EQ(player_->currentJumpCount(), 3);
  frames(10);
  hud_->isJumpButtonPressed = true;
  frame();
  EXPECT_TRUE(hud_->isJumpButtonPressed);  // no jump left: the press waits
  float top = 0;
  int airborne = 0;
  while (hud_->isJumpButtonPressed && airborne < 300) {
    frame();
    top = std::max(top, position().y);
    ++airborne;
  }
  EXPECT_LT(airborne, 300);
  // It fired in the frame of landing: a fresh jump from the ground.
  EXPECT_EQ(player_->currentJumpCount(), 2);
  EXPECT_NEAR(position().y, 8.0f / 60 - 20.0f / 3600, 1e-3f);
  // Each jump replaces the rise speed, so the double jump peaks 1.6 above where it was taken.
  EXPECT_GT(top, 1.6f);
  EXPECT_LT(top, 1.6f + 8.0f * 11 / 60);
}

TEST_F(Runner, WalkingOffALedgeLeavesTwoJumpsInTheAir) {
  build({{-100, 1, 0}});
  while (position().y > -0.05f) frame();  // off the edge and falling
  EXPECT_EQ(player_->currentJumpCount(), 1);
  hud_->isJumpButtonPressed = true;
  frame();
  EXPECT_EQ(player_->currentJumpCount(), 2);
  frames(5);
  hud_->isJumpButtonPressed = true;
  frame();
  EXPECT_EQ(player_->currentJumpCount(), 3);
  frames(5);
  hud_->isJumpButtonPressed = true;
  frame();
  EXPECT_TRUE(hud_->isJumpButtonPressed);
  // In the air it keeps the run speed of its last grounded frame.
  float x = position().x;
  frame();
  EXPECT_NEAR(position().x - x, 6.0f / 60, 1e-4f);
}

TEST_F(Runner, APressWhileGameplayIsFrozenFiresWhenItResumes) {
  build({{-100, 500, 0}});
  frames(5);
  game_->stopGameplay = true;
  int movesBefore = moves_;
  glm::vec3 before = position();
  hud_->isJumpButtonPressed = true;
  frames(30);
  EXPECT_TRUE(hud_->isJumpButtonPressed);
  EXPECT_EQ(moves_, movesBefore);
  EXPECT_EQ(position(), before);
  // The published position is still written while frozen.
  player_->transform().setPosition(before + glm::vec3(1, 0, 0));
  frame();
  EXPECT_EQ(PlayerController::PlayerCurrentPosition, before + glm::vec3(1, 0, 0));
  game_->stopGameplay = false;
  frame();
  EXPECT_FALSE(hud_->isJumpButtonPressed);
  EXPECT_EQ(player_->currentJumpCount(), 2);
}

TEST_F(Runner, StandingItNeitherFallsNorScrolls) {
  build({});  // nothing underneath
  PlayerController::currentState = PlayerStates::idle;
  glm::vec3 before = position();
  frames(60);
  EXPECT_EQ(position(), before);
  EXPECT_FALSE(scroller_->enabled());
  PlayerController::currentState = PlayerStates::running;
  frame();
  EXPECT_TRUE(scroller_->enabled());
  EXPECT_LT(position().y, before.y);
  PlayerController::currentState = PlayerStates::dead;
  frame();
  EXPECT_FALSE(scroller_->enabled());  // at once
}

TEST_F(Runner, TheAttackFramesRunOutBackToRunningAndNeverShowPastTheEnd) {
  build({{-100, 100, 0}});
  player_->playerAttack1AnimSpeed = 0.5f;
  player_->textureCount = 0.0f;
  PlayerController::currentState = PlayerStates::attack1;
  std::vector<const Texture*> shownFrames;
  for (int i = 0; i < 10 && PlayerController::currentState == PlayerStates::attack1; ++i) {
    frame();
    shownFrames.push_back(shown());
  }
  const auto& a = player_->PlayerAttack1Textures;
  // Counter 0, 0.5, 1, 1.5, 2, 2.5 rounds (halves to even) to 0, 0, 1, 2, 2, 2; at 2.5 the state
  // goes back to running, and 3 is past the end so nothing more is shown.
  std::vector<const Texture*> expected = {a[0].get(), a[0].get(), a[1].get(),
                                          a[2].get(), a[2].get(), a[2].get()};
  EXPECT_EQ(shownFrames, expected);
  EXPECT_EQ(PlayerController::currentState, PlayerStates::running);
}

}  // namespace
}  // namespace qm
