// The menu's backdrop keeps its own look: a run changes the world's shared materials from theme
// to theme, and the menu shown after it must not inherit the last one.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_manager.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/frame_steps.h"

namespace qm {
namespace {

TEST(MenuBackdrop, KeepsTheFirstThemeWhateverLookTheRunEndedIn) {
  Engine engine(EngineConfig{{1920, 1080}, 3, {}, {}, nullptr});
  auto backdrop = [&engine] {
    GameObject* far = engine.world().find("MenuBackground");
    EXPECT_TRUE(far);
    return far ? far->getComponent<Renderer>()->sharedMaterial()->mainTexture()->name() : "";
  };
  engine.scenes().loadNow("Mainmenu");
  engine.frame(test::kFrame);
  const std::string before = backdrop();

  engine.scenes().loadNow("gameplay");
  engine.frame(test::kFrame);
  InGameUIController* hud = InGameUIController::Static.get();
  ASSERT_TRUE(hud);
  for (int change = 0; change < 3; ++change) hud->ChangeWorldTextures();

  engine.scenes().loadNow("Mainmenu");
  engine.frame(test::kFrame);
  EXPECT_EQ(backdrop(), before);
  EXPECT_EQ(before, "world1_far");
}

}  // namespace
}  // namespace qm
