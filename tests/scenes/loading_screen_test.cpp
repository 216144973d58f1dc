// The game has one loading screen: leaving a run shows the same pieces, with the same pictures,
// that leaving the menu does, and both move their spinner and dots.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/engine.h"
#include "platform/engine/scene_dump.h"
#include "platform/scene/scene_manager.h"

namespace qm {
namespace {

struct LoadingLook {
  std::multiset<std::string> materials;
  std::set<std::string> behaviours;
};

LoadingLook lookOf(const std::string& scene, const std::string& root) {
  Engine engine(EngineConfig{{1920, 1080}, 1, {}, {}, nullptr});
  engine.scenes().loadNow(scene);
  LoadingLook look;
  Json dump = dumpEngine(engine);
  for (const Json& object : dump["objects"]) {
    if (object["path"].get<std::string>().rfind(root, 0) != 0) continue;
    for (const Json& component : object["components"]) {
      std::string type = component["type"].get<std::string>();
      if (type == "Renderer")
        look.materials.insert(component["fields"].value("material", std::string()));
      else if (type != "Transform")
        look.behaviours.insert(type);
    }
  }
  return look;
}

TEST(LoadingScreen, TheRunsIsTheMenus) {
  LoadingLook menu = lookOf("Mainmenu", "LoadingMenu");
  LoadingLook run = lookOf("gameplay", "InGameUI/Loadingmenu");
  ASSERT_GE(menu.materials.size(), 3u);
  EXPECT_EQ(run.materials, menu.materials);
  EXPECT_EQ(run.behaviours, menu.behaviours);
}

}  // namespace
}  // namespace qm
