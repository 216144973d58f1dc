#pragma once
// The real "Mainmenu" scene in a fresh engine with progress in memory, a host that records the
// links it is asked to open, and what its buttons show (the touches aimed at them come from
// test::GameFixture).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app_host.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_manager.h"
#include "support/game_fixture.h"

namespace qm::test {

class RecordingHost : public AppHost {
 public:
  void openUrl(const std::string& url) override { urls.push_back(url); }

  std::vector<std::string> urls;
};

class MenuFixture : public GameFixture {
 protected:
  // `dataDir` empty: progress in memory only.
  explicit MenuFixture(glm::ivec2 screen = {1920, 1080}, std::string dataDir = {})
      : GameFixture(
            EngineConfig{screen, 5, std::move(dataDir), {}, std::make_unique<RecordingHost>()}) {}

  // Stored progress as an earlier session left it, then the scene (again) and its start steps.
  void open(const std::vector<std::pair<std::string, int>>& stored = {}) {
    for (const auto& [key, value] : stored) engine_.setInt(key, value);
    if (engine_.scenes().activeSceneName().empty()) {
      engine_.scenes().loadNow("Mainmenu");
    } else {
      engine_.scenes().loadScene("Mainmenu");
      frame();  // the switch happens at the end of this frame
    }
    frame();
  }

  // Slides the store in and lets the move finish.
  void openStore() {
    tap("MainMenu/StoreBtn");
    seconds(0.6);
  }

  std::string text(const std::string& path) {
    TextMesh* mesh = object(path).getComponent<TextMesh>();
    return mesh ? mesh->text() : "<no text>";
  }
  // The texture the button is drawn with.
  std::string face(const std::string& path) {
    Renderer* renderer = object(path).getComponent<Renderer>();
    Material* drawn = renderer ? renderer->drawnMaterial() : nullptr;
    Texture* texture = drawn ? drawn->mainTexture() : nullptr;
    return texture ? texture->name() : "<none>";
  }
  glm::vec3 at(const std::string& path) { return object(path).transform().position(); }
  int stored(const std::string& key) { return engine_.getInt(key, -12345); }
  bool quitAsked() { return engine_.host().quitRequested(); }
  // The links the menu asked the host to open, in order.
  const std::vector<std::string>& urls() {
    return static_cast<RecordingHost&>(engine_.host()).urls;
  }
};

}  // namespace qm::test
