// At TAP TO START a keyboard starts the run as a tap does: Space or Enter. The key that starts
// it is not also a jump; Space once the run is under way jumps as ever.
#include <gtest/gtest.h>

#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "run_interface/run_scene_fixture.h"
#include "support/runner_stands.h"

namespace qm {
namespace {

class TapToStartKeys : public test::RunSceneFixture, public ::testing::WithParamInterface<Key> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openRunScene());
    test::waitUntilRunnerStands(engine_);
  }
  static float playerY() { return PlayerController::Static.get()->transform().position().y; }
};

TEST_P(TapToStartKeys, StartTheRunWithoutAJump) {
  ASSERT_FALSE(hud_->runUnderWay());
  const float standing = playerY();
  frame([](Input& in) { in.keyDown(GetParam()); });
  EXPECT_EQ(PlayerController::currentState, PlayerStates::running);
  EXPECT_TRUE(hud_->Hud->activeSelf());
  frame([](Input& in) { in.keyUp(GetParam()); });
  frames(20);
  EXPECT_TRUE(hud_->runUnderWay());
  EXPECT_NEAR(playerY(), standing, 0.05f) << "the key that starts the run is no jump";

  // Under way, Space jumps.
  key(Key::Space);
  frames(10);
  EXPECT_GT(playerY(), standing + 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Keys, TapToStartKeys, ::testing::Values(Key::Space, Key::Enter),
                         [](const ::testing::TestParamInfo<Key>& info) {
                           return info.param == Key::Space ? "Space" : "Enter";
                         });

}  // namespace
}  // namespace qm
