// Every scene the game ships loads: its types, fields, templates and every texture, material,
// sound and animation clip it names exist in the build.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace qm {
namespace {

TEST(ShippedScenes, EverySceneAndTemplateLoadsWithAllItsAssets) {
  std::filesystem::path scenes = std::filesystem::path(QM_TEST_FIXTURES) / ".." / ".." / "scenes";
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
    if (entry.path().extension() != ".json") continue;
    Engine engine(EngineConfig{});
    std::string name = entry.path().stem().string();
    try {
      engine.scenes().loadNow(name);
      ++loaded;
    } catch (const SceneError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_GE(loaded, 3);  // splash, Mainmenu, gameplay
}

TEST(ShippedScenes, EveryTemplateLoadsOnItsOwn) {
  std::filesystem::path templates =
      std::filesystem::path(QM_TEST_FIXTURES) / ".." / ".." / "scenes" / "templates";
  Engine engine(EngineConfig{});
  for (const auto& entry : std::filesystem::directory_iterator(templates)) {
    if (entry.path().extension() != ".json") continue;
    try {
      EXPECT_NE(engine.scenes().templates().find(entry.path().stem().string(), ""), nullptr)
          << entry.path();
    } catch (const SceneError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
}  // namespace qm
