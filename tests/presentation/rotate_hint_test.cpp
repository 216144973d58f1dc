// The turn-the-phone hint in the real scenes: drawn whole over everything in portrait, gone in
// landscape, and a run in progress pauses while it shows (and stays paused after it goes).
#include "presentation/rotate_hint.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/frame_steps.h"
#include "support/quiet_course.h"
#include "support/runner_stands.h"
#include "support/screen_rects.h"

namespace qm {
namespace {

constexpr const char* kHint = "RotateHint/";

// Counts the drawn rectangles under the hint and reports through allWhole whether each lies within
// the screen. With nothing drawn allWhole stays true, so it means something only beside a count
// above zero.
int hintPiecesDrawn(Engine& engine, glm::vec2 screen, bool& allWhole) {
  int drawn = 0;
  allWhole = true;
  for (const auto& [path, rect] : test::screenRects(engine)) {
    if (path.rfind(kHint, 0) != 0) continue;
    ++drawn;
    allWhole = allWhole && test::inside(rect, Rect{{0, 0}, screen});
  }
  return drawn;
}

TEST(RotateHint, EverySceneCoversAPortraitScreenWithTheWholeHintAndShowsNoneInLandscape) {
  for (const char* scene : {"splash", "Mainmenu", "gameplay"}) {
    for (glm::ivec2 screen : {glm::ivec2{1080, 1920}, glm::ivec2{1080, 2400}, glm::ivec2{768, 1024},
                              glm::ivec2{1920, 1080}}) {
      SCOPED_TRACE(testing::Message() << scene << " " << screen.x << "x" << screen.y);
      Engine engine(EngineConfig{screen, 1, {}, {}, nullptr});
      engine.scenes().loadNow(scene);
      test::stepFrame(engine);
      bool portrait = screen.y > screen.x;
      bool whole = false;
      int drawn = hintPiecesDrawn(engine, glm::vec2(screen), whole);
      if (!portrait) {
        EXPECT_EQ(drawn, 0);
        continue;
      }
      // This lower bound also keeps the next check from passing on a hint with no pieces drawn.
      EXPECT_GE(drawn, 3);
      EXPECT_TRUE(whole) << "the hint is cut off";
      // It is drawn last and clears the screen first: nothing of the scene shows around it.
      const Camera* hintCamera =
          engine.world().find("RotateHint")->getComponent<RotateHint>()->hintCamera.get();
      ASSERT_TRUE(hintCamera);
      EXPECT_EQ(hintCamera->clearFlags(), CameraClearFlags::SolidColor);
      for (const auto& object : engine.world().objects())
        if (const Camera* other = object->getComponent<Camera>(); other && other != hintCamera) {
          // Strictly less, so a tie fails too: the hint's camera must have the highest depth in
          // the scene.
          EXPECT_LT(other->depth(), hintCamera->depth()) << object->name();
        }
    }
  }
}

// The landscape run is the control: the same taps at Exit's own point do quit there, which shows
// that in portrait it is the hint that stops them and not a missed button.
TEST(RotateHint, ATapOnTheHintReachesNoButtonBehindIt) {
  for (glm::ivec2 screen : {glm::ivec2{1080, 1920}, glm::ivec2{1920, 1080}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Engine engine(EngineConfig{screen, 1, {}, {}, nullptr});
    engine.scenes().loadNow("Mainmenu");
    test::stepFrames(engine, 30);  // the menu's entrance
    // Taken after the entrance, since the button's screen point moves while the menu comes in.
    glm::vec2 exit = engine.screenPointOf(*engine.world().find("ExitBtn")).value();
    for (bool finger : {true, false}) {
      test::stepFrame(engine, [&](Input& in) {
        if (finger)
          in.touchBegin(1, exit);
        else
          in.mouseDown(exit);
      });
      // The release goes into a frame of its own because the menu acts on a released click, not on
      // the press.
      test::stepFrame(engine, [&](Input& in) {
        if (finger)
          in.touchEnd(1, exit);
        else
          in.mouseUp(exit);
      });
      test::stepFrame(engine);
    }
    // The menu quits on a released click on Exit; in portrait the hint is in the way.
    EXPECT_EQ(engine.host().quitRequested(), screen.x > screen.y);
  }
}

// The clock's timeScale tells the states apart: 1 while time runs, 0 once paused. The same turn to
// portrait is made twice, before and during the run, and only the second may change it.
TEST(RotateHint, TurningThePhoneMidRunPausesItAndTurningBackLeavesItPaused) {
  Engine engine(EngineConfig{{1920, 1080}, 1, {}, {}, nullptr});
  engine.scenes().loadNow("gameplay");
  test::stepFrame(engine);
  // Before the run starts there is nothing to pause.
  engine.setScreenSize({1080, 1920});
  test::stepFrame(engine);
  EXPECT_EQ(engine.clock().timeScale, 1.0f);
  engine.setScreenSize({1920, 1080});
  test::stepFrame(engine);

  test::spawnOnlyCoins(*GameController::Static);
  // A fatal failure inside the helper returns only from the helper; the wrapper ends this test
  // too, before the press below is sent to a runner that is not standing.
  ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine));
  test::stepFrame(engine, [](Input& in) { in.mouseDown({5, 5}); });
  ASSERT_EQ(PlayerController::currentState, PlayerStates::running);
  test::stepFrame(engine);

  engine.setScreenSize({1080, 1920});
  test::stepFrame(engine);
  InGameUIController& hud = *InGameUIController::Static;
  EXPECT_EQ(engine.clock().timeScale, 0.0f);
  EXPECT_TRUE(hud.resumeMenu->activeSelf()) << "paused as the pause button does";
  EXPECT_FALSE(hud.pauseButton->activeSelf());

  engine.setScreenSize({1920, 1080});
  test::stepFrame(engine);
  EXPECT_EQ(engine.clock().timeScale, 0.0f) << "the player resumes, not the turn";
  bool whole = false;
  // Only the count matters here; whole is passed because the function needs somewhere to write its
  // second result.
  EXPECT_EQ(hintPiecesDrawn(engine, {1920, 1080}, whole), 0);
}

}  // namespace
}  // namespace qm
