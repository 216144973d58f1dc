#pragma once
// A fresh engine per test with hand-built templates (owned here, as the template store owns the
// real ones) and a press in the middle of the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "support/game_fixture.h"

namespace qm::test {

class RunFixture : public GameFixture {
 protected:
  RunFixture() : GameFixture(EngineConfig{{1920, 1080}, 7, {}, {}, nullptr}) {}

  // A template object (never live); children hang under `parent`.
  GameObject& makeTemplate(const std::string& name, GameObject* parent = nullptr) {
    templates_.push_back(std::make_unique<GameObject>(name));
    GameObject& made = *templates_.back();
    if (parent) made.transform().setParent(&parent->transform(), false);
    return made;
  }

  void press() {
    frame([](Input& in) { in.mouseDown({960, 540}); });
    frame([](Input& in) { in.mouseUp({960, 540}); });
  }

  // A 1x1 white texture by that name in the asset store (the one already there if any).
  Texture& texture(const std::string& name) {
    if (auto* known = engine_.assets().find<Texture>(name)) return *known;
    auto made = std::make_unique<Texture>(name, glm::ivec2{1, 1},
                                          std::vector<std::uint8_t>{255, 255, 255, 255});
    return static_cast<Texture&>(engine_.assets().add(std::move(made)));
  }
  // A new plain material by that name in the asset store.
  Material& material(const std::string& name) {
    return static_cast<Material&>(engine_.assets().add(std::make_unique<Material>(name)));
  }

  std::vector<std::unique_ptr<GameObject>> templates_;
};

}  // namespace qm::test
