// A run played with a game controller on the real run scene: A starts it and jumps, X or B fire,
// Start pauses and resumes as a tap on those buttons does, Back leaves; and a headless run of the
// game whose pad is unplugged mid-press.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/quiet_course.h"
#include "support/runner_stands.h"
#include "support/scripted_game_run.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

class PadRun : public test::RunFixture {
 protected:
  void SetUp() override {
    engine_.scenes().loadNow("gameplay");
    frame();
    test::spawnOnlyCoins(*GameController::Static);
    test::waitUntilRunnerStands(engine_);
  }
  void down(PadButton b) {
    frame([b](Input& in) { in.padDown(b); });
  }
  void up(PadButton b) {
    frame([b](Input& in) { in.padUp(b); });
  }
  void pad(PadButton b) {
    down(b);
    up(b);
  }
  InGameUIController& hud() { return *InGameUIController::Static; }
  std::map<std::string, int> clips() {
    std::map<std::string, int> count;
    for (const AudioPlayRecord& play : engine_.subsystem<AudioSystem>()->nullBackend()->plays())
      ++count[play.clip];
    return count;
  }
  std::string face(const Ref<Renderer>& renderer) {
    Material* drawn = renderer ? renderer->drawnMaterial() : nullptr;
    return drawn && drawn->mainTexture() ? drawn->mainTexture()->name() : "<none>";
  }
};

TEST_F(PadRun, AStartsTheRunWithoutAJumpAndThenJumps) {
  down(PadButton::A);
  EXPECT_EQ(PlayerController::currentState, PlayerStates::running);
  EXPECT_FALSE(hud().isJumpButtonPressed);
  up(PadButton::A);
  frames(60);
  EXPECT_EQ(clips()["jump"], 0) << "the press that starts the run is no jump";
  EXPECT_EQ(PlayerController::Static->currentJumpCount(), 1);

  pad(PadButton::A);
  EXPECT_EQ(clips()["jump"], 1);
  frames(10);
  pad(PadButton::A);  // in the air: the double jump
  EXPECT_EQ(clips()["jump"], 2);
}

TEST_F(PadRun, XAndBEachFire) {
  pad(PadButton::Start);
  frames(60);
  pad(PadButton::X);
  frames(20);
  pad(PadButton::B);
  frames(5);
  EXPECT_EQ(clips()["shot_gun1"], 2);
  pad(PadButton::Y);  // no part in a run
  frames(20);
  EXPECT_EQ(clips()["shot_gun1"], 2);
}

TEST_F(PadRun, StartPausesAndResumesAsATapOnThoseButtonsDoes) {
  pad(PadButton::Start);  // starts the run: its release does not pause at once
  frames(60);
  ASSERT_EQ(Time::timeScale(), 1.0f);
  const int clicks = clips()["click"];

  down(PadButton::Start);
  EXPECT_EQ(clips()["click"], clicks + 1);
  EXPECT_EQ(face(hud().pauseBtnRender), "btn_pause_pressed");
  EXPECT_EQ(Time::timeScale(), 1.0f) << "acts on the release";
  up(PadButton::Start);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(hud().resumeMenu->activeSelf());
  EXPECT_EQ(face(hud().pauseBtnRender), "btn_pause");

  // While paused A and X work the menu, never the runner.
  pad(PadButton::X);
  EXPECT_FALSE(hud().isAttackButtonPressed);

  pad(PadButton::Start);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hud().resumeMenu->activeSelf());
  EXPECT_TRUE(hud().pauseButton->activeSelf());
}

TEST_F(PadRun, BackLeavesTheRunForTheMenu) {
  pad(PadButton::Start);
  frames(30);
  pad(PadButton::Back);
  frame();
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
}

// Through the game binary and an input script: the pad goes while A and then Start are held.
// Nothing stays held (no endless jumping, no stuck button); an unplug during Start's press lets
// it go, which finishes the tap: the run pauses, as a phone game does when its pad goes.
TEST(PadRunScripted, APadUnpluggedMidPressLeavesNothingHeld) {
  const test::TempFolder dir("pad-unplugged");
  std::ofstream(dir / "gameplay.json") << test::runSceneWithoutSpawns().dump();
  std::string log;
  nlohmann::json dump = test::runScriptedGame(dir, (dir / "gameplay.json").string(), 3, 420,
                                              "200 pad_down start\n"
                                              "201 pad_up start\n"
                                              "260 pad_down a\n"
                                              "262 pad_removed\n"
                                              "300 pad_down a\n"
                                              "330 pad_down start\n"
                                              "331 pad_removed\n",
                                              log);
  EXPECT_EQ(dump["timeScale"], 0.0);
  bool paused = false;
  for (const nlohmann::json& o : dump["objects"])
    if (o["path"] == "InGameUI/ResumeMenu") paused = o["activeSelf"].get<bool>();
  EXPECT_TRUE(paused);
  for (const nlohmann::json& o : dump["objects"])
    if (o["path"] == "InGameUI")
      for (const nlohmann::json& c : o["components"])
        if (c["type"] == "InGameUIController") {
          EXPECT_FALSE(c["fields"]["isJumpButtonPressed"].get<bool>());
        }
}

}  // namespace
}  // namespace qm
