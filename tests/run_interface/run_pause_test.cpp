// Holding a run from outside its pause button, in the real run scene: the player leaving the app
// pauses a run exactly as the button does and nothing else; the P key pauses and resumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "run_interface/run_scene_fixture.h"
#include "support/quiet_course.h"
#include "support/runner_stands.h"
#include "support/scripted_game_run.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

class RunPause : public test::RunSceneFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openRunScene());
    test::spawnOnlyCoins(*GameController::Static);
    test::waitUntilRunnerStands(engine_);
  }
  void startRun() {
    press();
    ASSERT_EQ(PlayerController::currentState, PlayerStates::running);
    frames(60);
  }
  void leaveAndComeBack() {
    frame([](Input& in) { in.setAppAway(true); });
    frames(3);
    frame([](Input& in) { in.setAppAway(false); });
  }
  void pKey() { key(Key::P); }
  // What a pause changes: the clock, the pause menu, the pause button.
  struct Seen {
    float timeScale;
    bool pauseMenu, pauseButton;
    bool operator==(const Seen&) const = default;
  };
  Seen seen() const {
    return {Time::timeScale(), hud_->resumeMenu->activeSelf(),
            hud_->pauseButton->activeInHierarchy()};
  }
  static constexpr Seen kRunning{1.0f, false, true};
  static constexpr Seen kPaused{0.0f, true, false};
};

TEST_F(RunPause, LeavingTheAppPausesARunAsTheButtonDoesAndComingBackLeavesItPaused) {
  startRun();
  ASSERT_EQ(seen(), kRunning);
  frame([](Input& in) { in.setAppAway(true); });
  EXPECT_EQ(seen(), kPaused);
  EXPECT_FALSE(hud_->leftAnchor->activeSelf());
  EXPECT_FALSE(hud_->ShieldPower->activeSelf());
  double clock = now();
  float x = PlayerController::Static->transform().position().x;
  frames(30);
  frame([](Input& in) { in.setAppAway(false); });
  frames(30);
  EXPECT_EQ(seen(), kPaused) << "coming back does not resume";
  EXPECT_EQ(now(), clock);
  EXPECT_EQ(PlayerController::Static->transform().position().x, x);

  // Away again while paused, with a P in the same frame: still paused, and resume brings the
  // run back.
  frame([](Input& in) {
    in.setAppAway(true);
    in.keyDown(Key::P);
  });
  frame([](Input& in) {
    in.keyUp(Key::P);
    in.setAppAway(false);
  });
  EXPECT_EQ(seen(), kPaused);
  leaveAndComeBack();
  EXPECT_EQ(seen(), kPaused);
  hud_->resumeRun();
  EXPECT_EQ(seen(), kRunning);
  EXPECT_TRUE(hud_->leftAnchor->activeSelf());
  frames(5);
  EXPECT_GT(PlayerController::Static->transform().position().x, x);
}

TEST_F(RunPause, OutsideARunLeavingTheAppChangesNothing) {
  // Waiting for the first tap.
  leaveAndComeBack();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
  startRun();
  EXPECT_EQ(seen(), kRunning) << "the earlier absence left nothing pending";

  // The score card.
  hud_->ongameEnded();
  frames(2);
  leaveAndComeBack();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
  pKey();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
}

TEST_F(RunPause, LeavingWhileOnTheWayOutOfTheRunDoesNotPauseIt) {
  startRun();
  pKey();
  ASSERT_EQ(seen(), kPaused);
  // The pause menu's home button: the run plays on under the loading overlay for a second.
  auto home = engine_.screenPointOf(hud_->homeBtnRender->gameObject());
  ASSERT_TRUE(home);
  frame([&](Input& in) { in.mouseDown(*home); });
  frame([&](Input& in) { in.mouseUp(*home); });
  ASSERT_TRUE(hud_->Loadingmenu->activeSelf());
  leaveAndComeBack();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
  pKey();
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
}

TEST_F(RunPause, ThePKeyPausesAndResumesARunOnly) {
  pKey();  // waiting: nothing to pause
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud_->resumeMenu->activeSelf());
  startRun();
  pKey();
  EXPECT_EQ(seen(), kPaused);
  pKey();
  EXPECT_EQ(seen(), kRunning);

  // The same two steps for the rest of the game: a second pause while paused changes nothing.
  hud_->pauseRun();
  hud_->pauseRun();
  EXPECT_EQ(seen(), kPaused);
  hud_->resumeRun();
  hud_->resumeRun();
  EXPECT_EQ(seen(), kRunning);
}

// The game binary, headless, told by its script that the player left: the same pause, and the
// same nothing outside a run. The run starts at frame 200, once the runner stands.
TEST(RunPauseScripted, FocusAndBackgroundEventsPauseOnlyARunAndNeverResumeIt) {
  const test::TempFolder dir("run-pause-scripted");
  const std::string scene = (dir / "gameplay.json").string();
  std::ofstream(scene) << test::runSceneWithoutSpawns().dump();
  const std::string start = "200 mouse_down 960 540\n201 mouse_up 960 540\n";
  struct Case {
    const char* label;
    std::string script;
    double timeScale;
    bool pauseMenu;
  };
  const Case cases[] = {
      {"focus lost in a run", start + "300 focus_lost\n340 focus_gained\n", 0.0, true},
      {"background in a run", start + "300 background\n340 foreground\n", 0.0, true},
      {"back, then P", start + "300 background\n340 foreground\n350 key_down P\n", 1.0, false},
      {"away while waiting", "100 focus_lost\n140 focus_gained\n", 1.0, false},
  };
  for (const Case& c : cases) {
    std::string log;
    Json dump = test::runScriptedGame(dir, scene, 5, 400, c.script, log);
    EXPECT_EQ(dump["timeScale"].get<double>(), c.timeScale) << c.label;
    bool shown = false;
    for (const Json& object : dump["objects"])
      if (object["path"] == "InGameUI/ResumeMenu") shown = object["activeSelf"].get<bool>();
    EXPECT_EQ(shown, c.pauseMenu) << c.label;
  }
}

}  // namespace
}  // namespace qm
