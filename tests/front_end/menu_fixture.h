#pragma once
// The real "Mainmenu" scene in a fresh engine with progress in memory, a host that records the
// links it is asked to open, and touches aimed at named buttons the way a finger would.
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

  GameObject& object(const std::string& path) {
    GameObject* found = nullptr;
    for (const auto& candidate : engine_.world().objects())
      if (pathOf(*candidate) == path) found = candidate.get();
    if (!found) ADD_FAILURE() << "no object " << path;
    return found ? *found : *engine_.world().objects().front();
  }
  static std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (Transform* p = o.transform().parent(); p; p = p->parent())
      path = p->gameObject().name() + "/" + path;
    return path;
  }
  glm::vec2 pointOn(const std::string& path) {
    auto point = engine_.screenPointOf(object(path));
    EXPECT_TRUE(point.has_value()) << path;
    return point.value_or(glm::vec2(-1));
  }
  void pressAt(glm::vec2 p) {
    frame([p](Input& in) { in.mouseDown(p); });
  }
  void releaseAt(glm::vec2 p) {
    frame([p](Input& in) { in.mouseUp(p); });
  }
  // Press on the button, release on it the next frame.
  void tap(const std::string& path) {
    glm::vec2 p = pointOn(path);
    pressAt(p);
    releaseAt(p);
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
