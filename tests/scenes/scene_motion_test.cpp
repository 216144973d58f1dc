// The shipped scenes move as a player sees them: the menu's pieces and the score card's buttons
// slide into place whenever they are shown, and the zappers and the blasts flip through their
// frames on game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/material.h"
#include "platform/scene/scene_manager.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "run_interface/tweens.h"

namespace qm {
namespace {

class SceneMotion : public test::RunFixture {
 protected:
  // How many frames each of the shared materials shows over `count` frames.
  std::vector<std::size_t> framesShown(std::vector<std::string> materials, int count) {
    std::vector<std::set<std::string>> shown(materials.size());
    for (int i = 0; i < count; ++i) {
      frame();
      for (std::size_t m = 0; m < materials.size(); ++m) {
        Material* shared = engine_.assets().find<Material>(materials[m]);
        EXPECT_TRUE(shared) << materials[m];
        if (shared && shared->mainTexture()) shown[m].insert(shared->mainTexture()->name());
      }
    }
    std::vector<std::size_t> sizes;
    for (const auto& set : shown) sizes.push_back(set.size());
    return sizes;
  }
};

TEST_F(SceneMotion, TheMenuRisesIntoPlaceWholeInUnderHalfASecond) {
  engine_.scenes().loadNow("Mainmenu");
  frame();
  GameObject& menu = object("MainMenu");
  const glm::vec3 place{0.0f, 0.5f, 0.0f};
  EXPECT_LT(menu.transform().localPosition().y, place.y - 1.0f) << "starts below its place";
  // Its pieces have no slides of their own that would cross each other.
  for (const char* path : {"MainMenu/PlayBtn", "MainMenu/StoreBtn", "MainMenu/CreditsBtn",
                           "MainMenu/MenuPanelArt", "MainMenu/Tittle/TitleArt"})
    EXPECT_EQ(object(path).getComponent<tweens>(), nullptr) << path;
  frames(29);
  EXPECT_LT(glm::distance(menu.transform().localPosition(), place), 1e-3f);
}

TEST_F(SceneMotion, TheScoreCardsButtonsRiseOnceTheRunHasEnded) {
  engine_.scenes().loadNow("gameplay");
  frame();
  GameObject& home = object("InGameUI/ScoreBoard/FinalScoreCard/HomeBtn");
  const glm::vec3 place = home.transform().localPosition();
  InGameUIController::Static->ongameEnded();
  frame();
  EXPECT_LT(home.transform().localPosition().y, place.y - 30.0f);
  frames(180);
  EXPECT_LT(glm::distance(home.transform().localPosition(), place), 1e-3f);
}

TEST_F(SceneMotion, ZappersAndBlastsFlipTheirFramesOnGameTime) {
  engine_.scenes().loadNow("gameplay");
  frame();
  for (const char* name : {"ZapperPair", "Explosion3"}) {
    GameObject* original = engine_.scenes().templates().find(name, "");
    ASSERT_NE(original, nullptr) << name;
    engine_.world().instantiate(*original, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  }
  // One zapper of a pair is live; its arc crackles. The blast plays its frames.
  std::vector<std::size_t> shown = framesShown({"zapper_v", "zapper_h", "explosion3"}, 20);
  EXPECT_GE(std::max(shown[0], shown[1]), 3u);
  EXPECT_GE(shown[2], 3u);
  // A pause holds them on their frame.
  Time::setTimeScale(0.0f);
  for (std::size_t n : framesShown({"zapper_v", "zapper_h"}, 20)) EXPECT_EQ(n, 1u);
}

}  // namespace
}  // namespace qm
