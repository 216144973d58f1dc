// Enemies and gun pickups come in from beyond the view's right edge on every screen shape,
// seen as the player sees them: no spawned copy is on screen in its first frame.
#include "run/spawn_beyond_view.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/engine/engine.h"
#include "platform/render/screen_rect.h"
#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "support/frame_steps.h"
#include "support/runner_stands.h"

namespace qm {
namespace {

bool watched(const std::string& name) {
  return name.find("(Clone)") != std::string::npos &&
         (name.find("Enemy") != std::string::npos || name.rfind("Gun", 0) == 0);
}

TEST(SpawnBeyondView, NoEnemyOrGunPickupPopsIntoViewOnAnyShape) {
  for (glm::ivec2 screen : {glm::ivec2{1024, 768}, glm::ivec2{1920, 1080}, glm::ivec2{2400, 1080},
                            glm::ivec2{2520, 1080}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Engine engine(EngineConfig{screen, 11, {}, {}, nullptr});
    engine.scenes().loadNow("gameplay");
    ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine));
    test::stepFrame(engine, [](Input& in) { in.mouseDown({5, 5}); });
    ASSERT_EQ(PlayerController::currentState, PlayerStates::running);

    std::set<const GameObject*> seen;
    int checked = 0;
    for (int i = 0; i < 60 * 12; ++i) {
      // Extra spawns each second, besides the schedules', for every kind.
      if (i % 60 == 0) {
        GameController::Static->CreateNewEnemies();
        GameController::Static->CreateNewGuns();
      }
      test::stepFrame(engine);
      for (const auto& object : engine.world().objects()) {
        if (!watched(object->name()) || !seen.insert(object.get()).second) continue;
        ++checked;
        if (std::optional<Rect> rect = screenRectOf(engine, *object)) {
          EXPECT_GE(rect->min.x, float(screen.x)) << object->name() << " pops in at frame " << i;
        }
      }
    }
    EXPECT_GE(checked, 3) << "a run that ends early still sees its first spawns";
  }
}

}  // namespace
}  // namespace qm
