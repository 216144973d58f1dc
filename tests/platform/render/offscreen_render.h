#pragma once
// A fixture that draws small scenes into an offscreen GL ES surface (SDL's offscreen driver) and
// reads the pixels back. Tests skip when no GL context can be made on the machine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/sdl_window.h"
#include "platform/assets/asset_store.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_backend.h"
#include "platform/render/image_file.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "support/environment_guard.h"
#include "support/frame_steps.h"

namespace qm::test {

class OffscreenRender : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kScreen{160, 120};

  void SetUp() override {
    std::string error;
    WindowOptions options;
    options.size = screenSize();
    options.offscreen = true;
    window_ = SdlWindow::open(options, error);
    if (!window_) GTEST_SKIP() << "no GL ES context here: " << error;
    EngineConfig config;
    config.seed = 1;
    config.screenSize = window_->drawableSize();
    engine_ = std::make_unique<Engine>(std::move(config));
    auto backend = GlBackend::create(error);
    if (!backend) GTEST_SKIP() << "GL ES 3.0 back end unavailable: " << error;
    render().setBackend(std::move(backend));
  }

  // The surface's size; fixtures that need a real screen's size override it.
  virtual glm::ivec2 screenSize() const { return kScreen; }

  void TearDown() override {
    engine_.reset();  // the GL objects go while the context is still there
    window_.reset();
  }

  Engine& engine() { return *engine_; }
  RenderSystem& render() { return *engine_->subsystem<RenderSystem>(); }

  // Runs one frame and returns what it drew.
  Image drawFrame() {
    engine_->frame(test::kFrame);
    Image image;
    EXPECT_TRUE(render().capture(image.rgba, image.size));
    return image;
  }

  Camera& addCamera(const std::string& name, glm::vec4 background = {0, 0, 0, 1},
                    float size = 5.0f) {
    GameObject& object = engine_->world().createObject(name);
    object.transform().setPosition({0, 0, -10});
    Camera& camera = object.addComponent<Camera>();
    camera.setOrthographicSize(size);
    camera.setBackgroundColor(background);
    return camera;
  }

  Material& addMaterial(const std::string& name, glm::vec4 color, Texture* texture = nullptr) {
    auto material = std::make_unique<Material>(name);
    material->setColor(color);
    material->setMainTexture(texture);
    return static_cast<Material&>(engine_->assets().add(std::move(material)));
  }

  Renderer& addQuad(const std::string& name, Material& material, glm::vec3 position,
                    glm::vec3 scale = {1, 1, 1}) {
    GameObject& object = engine_->world().createObject(name);
    object.transform().setPosition(position);
    object.transform().setLocalScale(scale);
    Renderer& renderer = object.addComponent<Renderer>();
    renderer.setSharedMaterial(&material);
    return renderer;
  }

  // The pixel at a screen point (origin bottom-left) as 0-255 RGB.
  static glm::ivec3 pixelAt(const Image& image, glm::vec2 point) {
    const std::uint8_t* p = image.pixel(static_cast<int>(point.x), static_cast<int>(point.y));
    return {p[0], p[1], p[2]};
  }

  // Declared first, so that it puts the environment back after the window has gone.
  EnvironmentGuard environment_ = windowEnvironmentGuard();
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Engine> engine_;
};

// Colours compare within a small tolerance: blending rounds differently on different drivers.
MATCHER_P(NearColor, expected, "") {
  glm::ivec3 d = glm::abs(arg - expected);
  *result_listener << "got (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
  return d.x <= 3 && d.y <= 3 && d.z <= 3;
}

}  // namespace qm::test
