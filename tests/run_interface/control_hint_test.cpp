// The JUMP and ATTACK hints in the real run scene: a run counts once per button used on screen,
// the keys count nothing, and from the third such run on a hint no longer shows.
#include "run_interface/control_hint.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/game_fixture.h"
#include "support/quiet_course.h"
#include "support/runner_stands.h"

namespace qm {
namespace {

class ControlHints : public test::GameFixture {
 protected:
  ControlHints() : GameFixture(EngineConfig{{1920, 1080}, 3, {}, {}, nullptr}) {}

  void run(bool tapJump, bool tapAttack, bool keys) {
    engine_.scenes().loadNow("gameplay");
    frame();
    test::spawnOnlyCoins(*GameController::Static);
    ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine_));
    tap(glm::vec2{5, 5});
    hud_ = InGameUIController::Static.get();
    jumpShown_ = hud_->jumpText->activeSelf();
    attackShown_ = hud_->attackText->activeSelf();
    frames(60);
    for (int twice = 0; twice < 2; ++twice) {
      if (tapJump) tapOn(*hud_->JumpButton);
      if (tapAttack) tapOn(*hud_->AttackButton);
      if (keys) {
        key(Key::Space);
        key(Key::E);
      }
    }
  }
  void tap(glm::vec2 at) {
    frame([at](Input& in) { in.mouseDown(at); });
    frame([at](Input& in) { in.mouseUp(at); });
  }
  void tapOn(GameObject& button) { tap(engine_.screenPointOf(button).value()); }
  int stored(std::string_view key) { return engine_.getInt(key, 0); }

  InGameUIController* hud_ = nullptr;
  bool jumpShown_ = false, attackShown_ = false;
};

TEST_F(ControlHints, ARunCountsOncePerButtonUsedAndTheKeysCountNothing) {
  run(true, false, true);
  EXPECT_EQ(stored(ControlHint::kJumpKey), 1) << "two taps in one run count once";
  EXPECT_EQ(stored(ControlHint::kAttackKey), 0) << "the E key is not the button";
  EXPECT_TRUE(jumpShown_);
  EXPECT_TRUE(attackShown_);
}

TEST_F(ControlHints, AHintLeavesForGoodOnceItsButtonWasUsedInThreeRuns) {
  // Written out rather than read from ControlHint, so that a changed constant fails this test.
  constexpr int kThreeRuns = 3;
  for (int i = 0; i < kThreeRuns; ++i) {
    run(true, i == 0, false);
    EXPECT_TRUE(jumpShown_) << "run " << i;
  }
  run(true, true, false);
  EXPECT_FALSE(jumpShown_);
  EXPECT_TRUE(attackShown_) << "the attack button was used in two runs only";
  EXPECT_EQ(stored(ControlHint::kJumpKey), kThreeRuns) << "the count stops";
  EXPECT_EQ(stored(ControlHint::kAttackKey), 2);
  run(false, false, false);
  EXPECT_FALSE(jumpShown_);
}

}  // namespace
}  // namespace qm
