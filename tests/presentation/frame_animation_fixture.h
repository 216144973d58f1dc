#pragma once
// Frames and a shared material for the texture-frame animators' tests: textures named "frame0",
// "frame1", ... in the engine's asset store.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace qm::test {

class FrameAnimationTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 64;  // exact in binary, so counters compare exactly

  std::vector<Ref<Texture>> framesOf(int count) {
    std::vector<Ref<Texture>> out;
    for (int i = 0; i < count; ++i)
      out.push_back(static_cast<Texture*>(&engine_.assets().add(std::make_unique<Texture>(
          "frame" + std::to_string(i), glm::ivec2(1, 1), std::vector<std::uint8_t>(4, 255)))));
    return out;
  }
  Material& material(const std::string& name) {
    return static_cast<Material&>(engine_.assets().add(std::make_unique<Material>(name)));
  }
  // The number of the frame the material shows; -1 for none.
  static int frameShown(const Material& look) {
    Texture* texture = look.mainTexture();
    return texture ? std::stoi(texture->name().substr(5)) : -1;
  }
  // Runs `count` frames and gives the frame shown after each.
  std::vector<int> run(const Material& look, int count) {
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
      shown.push_back(frameShown(look));
    }
    return shown;
  }

  Engine engine_{EngineConfig{}};
};

}  // namespace qm::test
