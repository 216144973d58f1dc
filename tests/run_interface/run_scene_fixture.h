#pragma once
// The real run scene in a fresh engine, with its HUD at hand, for the tests of what the HUD
// does over a run.
#include <gtest/gtest.h>

#include "platform/scene/scene_manager.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm::test {

class RunSceneFixture : public RunFixture {
 protected:
  // Loads the scene and runs its first frame; the test fails when it brings no HUD.
  void openRunScene() {
    engine_.scenes().loadNow("gameplay");
    frame();
    hud_ = InGameUIController::Static.get();
    ASSERT_TRUE(hud_) << "the run scene has no InGameUIController";
  }

  InGameUIController* hud_ = nullptr;
};

}  // namespace qm::test
