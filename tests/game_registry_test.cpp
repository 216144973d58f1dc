// The game's classes as scene files see them: the run state each behaviour keeps for itself is
// refused at its place in the file (a scene could otherwise start a run that has already ended,
// or one that can never end), and the fields the classes declare for their scenes are taken.
#include "game_registry.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "presentation/camerafollow.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/frame_steps.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using ::testing::HasSubstr;

// Writes a scene of one object "A" carrying `component` (a JSON object) and loads it.
void loadOneComponent(Engine& engine, const std::string& label, const std::string& component) {
  static const test::TempFolder dir("game-fields");
  std::string file = (dir / ("game_fields_" + label + ".json")).string();
  std::ofstream(file) << R"({"objects": [{"name": "A", "components": [)" << component << "]}]}";
  engine.scenes().loadNow(file);
}

struct RunState {
  const char* type;
  const char* field;
  const char* value;  // JSON of a value of the field's type
};

class RunStateInASceneFile : public ::testing::TestWithParam<RunState> {};

TEST_P(RunStateInASceneFile, IsRefusedAtItsPointer) {
  const RunState& c = GetParam();
  Engine engine(EngineConfig{});
  std::string component =
      std::string(R"({"type": ")") + c.type + R"(", ")" + c.field + R"(": )" + c.value + "}";
  try {
    loadOneComponent(engine, std::string(c.type) + "_" + c.field, component);
    FAIL() << c.type << "." << c.field << " was read from the file";
  } catch (const SceneError& e) {
    EXPECT_THAT(e.what(), HasSubstr(std::string("/objects/0/components/0/") + c.field));
    EXPECT_THAT(e.what(), HasSubstr("is run state"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPrivateField, RunStateInASceneFile,
    ::testing::Values(RunState{"PlayerController", "moveDirection", "[0, 9, 0]"},
                      RunState{"PlayerController", "jumpCount", "0"},
                      RunState{"PlayerController", "Bullet2Count", "99"},
                      RunState{"PlayerController", "Bullet3Count", "99"},
                      RunState{"PlayerController", "Bullet4Count", "99"},
                      RunState{"GameController", "Blockcount", "40"},
                      RunState{"GameController", "justOnce", "true"},
                      RunState{"InGameUIController", "justOnce", "true"},
                      RunState{"InGameUIController", "originalBestDistancePosition", "[0, 0, 0]"},
                      RunState{"InGameUIController", "hitObject", "null"},
                      RunState{"InGameUIController", "sequence", "2"},
                      RunState{"InGameUIController", "lastWorld", "1"},
                      RunState{"UVScrolling", "uvOffset", "[0.5, 0]"},
                      RunState{"LoadingRotation", "canRotate", "true"}),
    [](const ::testing::TestParamInfo<RunState>& info) {
      return std::string(info.param.type) + "_" + info.param.field;
    });

TEST(DeclaredFields, TheInterfacesAndTheCamerasAreTakenFromTheFile) {
  Engine engine(EngineConfig{});
  loadOneComponent(engine, "declared",
                   R"({"type": "InGameUIController", "finalCollectedCoins": 4.5,
                       "coinsToDisplay": 2, "BgSoundObj": "A", "playerPosition": [1, 2, 3],
                       "shieldPoweActive": true},
                      {"type": "Camerafollow", "Target": "A", "Offset": [6, 3, -10]})");
  GameObject* a = engine.world().find("A");
  ASSERT_NE(a, nullptr);
  auto* ui = a->getComponent<InGameUIController>();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->finalCollectedCoins, 4.5f);
  EXPECT_EQ(ui->coinsToDisplay, 2.0f);
  EXPECT_EQ(ui->BgSoundObj.get(), a);
  EXPECT_EQ(ui->playerPosition, glm::vec3(1, 2, 3));
  EXPECT_TRUE(ui->shieldPoweActive);

  // The camera takes its own transform at its start step and moves it from then on.
  auto* follow = a->getComponent<Camerafollow>();
  ASSERT_NE(follow, nullptr);
  EXPECT_FALSE(follow->thisTranform);
  engine.frame(test::kFrame);
  EXPECT_EQ(follow->thisTranform.get(), &a->transform());
}

}  // namespace
}  // namespace qm
