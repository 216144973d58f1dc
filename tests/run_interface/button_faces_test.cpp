// The buttons' faces: a press shows the pressed face of every face its button name has (the
// pause menu's and the score card's buttons share names), a release puts every face back, and a
// face without a pressed texture, or without a renderer, is left alone.
#include "run_interface/button_faces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/engine/engine.h"
#include "run_interface/hud_button_names.h"

namespace qm {
namespace {

class ButtonFaceSwaps : public ::testing::Test {
 protected:
  struct Button {
    Ref<Renderer> renderer;
    std::vector<Ref<Texture>> textures;
  };
  // A face whose renderer shows `<name>-scene` at first, with textures `<name>0`, `<name>1`...
  void make(Button& button, const std::string& name, int textures) {
    button.renderer = &engine_.world().createObject(name).addComponent<Renderer>();
    button.renderer->material().setMainTexture(texture(name + "-scene"));
    for (int i = 0; i < textures; ++i) button.textures.push_back(texture(name + std::to_string(i)));
  }
  Texture* texture(const std::string& name) {
    return static_cast<Texture*>(&engine_.assets().add(
        std::make_unique<Texture>(name, glm::ivec2(1, 1), std::vector<std::uint8_t>(4, 255))));
  }
  static std::string shown(const Button& button) {
    Texture* texture = button.renderer->material().mainTexture();
    return texture ? texture->name() : "<none>";
  }
  ButtonFaces faces() {
    return ButtonFaces({{{hud_buttons::kTryAgain, &menuTryAgain_.renderer, &menuTryAgain_.textures},
                         {hud_buttons::kTryAgain, &cardTryAgain_.renderer, &cardTryAgain_.textures},
                         {hud_buttons::kPause, &pause_.renderer, &pause_.textures},
                         {hud_buttons::kHome, &home_.renderer, &home_.textures},
                         {hud_buttons::kJump, &missing_.renderer, &missing_.textures},
                         {hud_buttons::kAttack, &missing_.renderer, &missing_.textures},
                         {hud_buttons::kResume, &missing_.renderer, &missing_.textures},
                         {hud_buttons::kHome, &missing_.renderer, &missing_.textures}}});
  }

  Engine engine_{EngineConfig{}};
  Button menuTryAgain_, cardTryAgain_, pause_, home_, missing_;
};

TEST_F(ButtonFaceSwaps, APressShowsEveryFaceOfItsButtonPressedAndAReleasePutsEveryFaceBack) {
  make(menuTryAgain_, "menuTry", 2);
  make(cardTryAgain_, "cardTry", 2);
  make(pause_, "pause", 1);  // no pressed texture
  make(home_, "home", 2);
  missing_.textures = {texture("lost0"), texture("lost1")};  // a face without its renderer
  ButtonFaces buttons = faces();

  buttons.showPressed(hud_buttons::kTryAgain);
  EXPECT_EQ(shown(menuTryAgain_), "menuTry1");
  EXPECT_EQ(shown(cardTryAgain_), "cardTry1");
  EXPECT_EQ(shown(home_), "home-scene") << "another button's face";

  buttons.showPressed(hud_buttons::kPause);
  EXPECT_EQ(shown(pause_), "pause-scene") << "no pressed texture to show";

  buttons.showNormal();
  EXPECT_EQ(shown(menuTryAgain_), "menuTry0");
  EXPECT_EQ(shown(cardTryAgain_), "cardTry0");
  EXPECT_EQ(shown(pause_), "pause0");
  EXPECT_EQ(shown(home_), "home0");

  buttons.showPressed("Nothing");
  EXPECT_EQ(shown(home_), "home0") << "a press on no button changes no face";
}

}  // namespace
}  // namespace qm
