// Which quads skip blending, which are left out or trimmed (to their texture's content, and off
// bands that opaque quads drawn later hide), and when a camera's clear is left out: the CPU side,
// through a back end that records what it is asked to draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/coverage_grid.h"
#include "platform/render/material.h"
#include "platform/render/recording_backend.h"
#include "platform/render/render_data_dir.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_opacity.h"
#include "support/frame_steps.h"

namespace qm::test {
namespace {

class OpaqueDrawing : public ::testing::Test {
 protected:
  OpaqueDrawing() {
    EngineConfig config;
    config.screenSize = {160, 120};
    engine_ = std::make_unique<Engine>(std::move(config));
    auto backend = std::make_unique<RecordingBackend>();
    backend_ = backend.get();
    engine_->subsystem<RenderSystem>()->setBackend(std::move(backend));
    GameObject& object = engine_->world().createObject("Main Camera");
    object.transform().setPosition({0, 0, -10});
    camera_ = &object.addComponent<Camera>();  // 10 units high, 13.3 wide
  }

  Texture* texture(const std::string& name, std::uint8_t alpha) {
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    pixels[3] = alpha;  // one texel decides
    auto made = std::make_unique<Texture>(name, glm::ivec2(4), std::move(pixels));
    return &static_cast<Texture&>(engine_->assets().add(std::move(made)));
  }

  Renderer& quad(const std::string& name, glm::vec4 color, Texture* tex, glm::vec3 at,
                 glm::vec3 scale = {1, 1, 1}, BlendMode blend = BlendMode::Alpha) {
    auto material = std::make_unique<Material>(name);
    material->setColor(color);
    material->setMainTexture(tex);
    material->setBlendMode(blend);
    auto& added = static_cast<Material&>(engine_->assets().add(std::move(material)));
    GameObject& object = engine_->world().createObject(name);
    object.transform().setPosition(at);
    object.transform().setLocalScale(scale);
    Renderer& renderer = object.addComponent<Renderer>();
    renderer.setSharedMaterial(&added);
    return renderer;
  }

  void frame() { engine_->frame(test::kFrame); }
  const RenderSystem::FrameCounts& counts() {
    return engine_->subsystem<RenderSystem>()->lastFrame();
  }

  std::unique_ptr<Engine> engine_;
  RecordingBackend* backend_ = nullptr;
  Camera* camera_ = nullptr;
};

TEST_F(OpaqueDrawing, OnlyFullyOpaqueTexelsAndTintSkipBlending) {
  struct Case {
    const char* what;
    glm::vec4 color;
    std::uint8_t texelAlpha;  // 0: no texture (the white block)
    BlendMode blend;
    bool opaque;
  };
  const Case cases[] = {
      {"opaque texture", {1, 1, 1, 1}, 255, BlendMode::Alpha, true},
      {"no texture", {0.2f, 0.4f, 0.6f, 1}, 0, BlendMode::Alpha, true},
      {"one transparent texel", {1, 1, 1, 1}, 254, BlendMode::Alpha, false},
      {"faded tint", {1, 1, 1, 0.99f}, 255, BlendMode::Alpha, false},
      {"additive", {1, 1, 1, 1}, 255, BlendMode::Additive, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "q" + std::to_string(n++);
    Texture* tex = c.texelAlpha ? texture(name, c.texelAlpha) : nullptr;
    Renderer& r = quad(name, c.color, tex, {0, 0, 0}, {1, 1, 1}, c.blend);
    frame();
    ASSERT_EQ(backend_->draws.size(), 1u);
    EXPECT_EQ(backend_->draws[0].opaque, c.opaque);
    r.gameObject().setActive(false);
  }
}

TEST_F(OpaqueDrawing, QuadsWithNothingToShowAreLeftOutAndBatchesFollowTheBlend) {
  Texture* solid = texture("solid", 255);
  Texture* holes = texture("holes", 0);
  quad("Back", {1, 1, 1, 1}, solid, {0, 0, 3});
  quad("Sprite", {1, 1, 1, 1}, holes, {0, 0, 2});
  quad("FadedOut", {1, 1, 1, 0}, holes, {0, 0, 1});
  quad("GlowOff", {1, 0, 0, 0}, solid, {0, 0, 1}, {1, 1, 1}, BlendMode::Additive);
  quad("Front", {1, 1, 1, 1}, solid, {0, 0, 0});
  frame();
  EXPECT_EQ(counts().quads, 3);
  ASSERT_EQ(backend_->draws.size(), 3u);  // opaque, blended, opaque: far to near is kept
  EXPECT_TRUE(backend_->draws[0].opaque);
  EXPECT_FALSE(backend_->draws[1].opaque);
  EXPECT_TRUE(backend_->draws[2].opaque);
  EXPECT_EQ(backend_->draws[2].firstQuad, 2);
}

TEST_F(OpaqueDrawing, AFadedOutSpriteMakesNoPageUntilItShows) {
  // A splash's first frame: only the clear, while its logo is still fully transparent.
  Renderer& logo = quad("Logo", {1, 1, 1, 0}, texture("logo", 255), {0, 0, 0});
  frame();
  EXPECT_TRUE(backend_->pageSizes.empty());
  EXPECT_EQ(backend_->updates, 0);
  EXPECT_EQ(backend_->frameClears, 1);

  logo.sharedMaterial()->setColor({1, 1, 1, 0.5f});
  frame();
  EXPECT_EQ(counts().texturesUploaded, 1);
  ASSERT_EQ(backend_->draws.size(), 1u);
}

TEST_F(OpaqueDrawing, ClearIsLeftOutOnlyWhenAnOpaqueQuadHidesAllOfItFirst) {
  Texture* solid = texture("solid", 255);
  Texture* holes = texture("holes", 0);
  // The view is 13.33 x 10 units around the origin.
  Renderer& cover = quad("Cover", {1, 1, 1, 1}, solid, {0, 0, 5}, {13.4f, 10.1f, 1});
  frame();
  EXPECT_EQ(backend_->frameClears, 0);

  cover.transform().setLocalScale({13.2f, 10.1f, 1});  // a sliver of the clear shows
  frame();
  EXPECT_EQ(backend_->frameClears, 1);

  // Turned 45 degrees, a square needs a side of (13.33 + 10) / sqrt 2 = 16.5 to cover the view.
  cover.transform().setLocalEulerAngles({0, 0, 45});
  cover.transform().setLocalScale({16.6f, 16.6f, 1});
  frame();
  EXPECT_EQ(backend_->frameClears, 0);
  cover.transform().setLocalScale({16.4f, 16.4f, 1});
  frame();
  EXPECT_EQ(backend_->frameClears, 1);
  cover.transform().setLocalEulerAngles({0, 0, 0});
  cover.transform().setLocalScale({14, 11, 1});

  // Something blended over the clear before the cover is drawn needs it.
  Renderer& behind = quad("Behind", {1, 1, 1, 1}, holes, {0, 0, 8});
  frame();
  EXPECT_EQ(backend_->frameClears, 1);
  behind.gameObject().setActive(false);
  frame();
  EXPECT_EQ(backend_->frameClears, 0);

  // A cover with a see-through tint, or one out of the camera's depth range, hides nothing.
  cover.sharedMaterial()->setColor({1, 1, 1, 0.5f});
  frame();
  EXPECT_EQ(backend_->frameClears, 1);
  cover.sharedMaterial()->setColor({1, 1, 1, 1});
  camera_->setClipPlanes(0.3f, 16.0f);
  cover.transform().setLocalEulerAngles({60, 0, 0});  // tipped back through the far plane
  cover.transform().setLocalScale({14, 40, 1});
  frame();
  EXPECT_EQ(backend_->frameClears, 1);
}

TEST_F(OpaqueDrawing, QuadsAreTrimmedToTheirTexturesContentWhereItShowsOnce) {
  Texture* holes = texture("holes", 0);
  Renderer& r = quad("Hills", {1, 1, 1, 1}, holes, {0, 0, 0}, {8, 4, 1});
  Material& material = *r.sharedMaterial();
  material.setContentRect({0, 0, 1, 0.25f});  // the lower quarter
  frame();
  const std::vector<SpriteVertex>& v = backend_->vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].position, glm::vec3(-4, -2, 0));
  EXPECT_EQ(v[2].position, glm::vec3(4, -1, 0));
  EXPECT_EQ(v[2].uv, glm::vec2(1, 0.25f));
  EXPECT_EQ(v[3].uv, glm::vec2(0, 0.25f));

  // Scrolled sideways the texture wraps across x: only y is trimmed. Shown from half its height
  // up, the lower quarter is not on the quad at all.
  material.setMainTextureOffset({0.5f, 0});
  frame();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].uv, glm::vec2(0.5f, 0));
  EXPECT_EQ(v[2].uv, glm::vec2(1.5f, 0.25f));
  EXPECT_EQ(v[2].position, glm::vec3(4, -1, 0));
  material.setMainTextureScale({1, 0.5f});
  material.setMainTextureOffset({0, 0.5f});
  frame();
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(counts().quads, 0);
}

TEST_F(OpaqueDrawing, BandsThatOpaqueQuadsDrawnLaterHideAreTrimmedOff) {
  Texture* solid = texture("solid", 255);
  Texture* holes = texture("holes", 0);
  // The view is 13.33 x 10 units around the origin: y from -5 to 5, 12 px a unit.
  Renderer& sky = quad("Sky", {1, 1, 1, 1}, holes, {0, 0, 9}, {20, 14, 1});  // past the view
  // Ground in two pieces over the bottom 3 units of the view, drawn after the sky.
  quad("GroundLeft", {1, 1, 1, 1}, solid, {-4, -4, 1}, {8, 2, 1});
  quad("GroundRight", {1, 1, 1, 1}, solid, {4, -4, 1}, {8, 2, 1});
  quad("Strip", {1, 1, 1, 1}, solid, {0, -2.5f, 1}, {14, 1, 1});
  frame();
  const std::vector<SpriteVertex>& v = backend_->vertices;
  ASSERT_EQ(v.size(), 16u);
  const float pixel = 1.0f / 12.0f;
  // The sky now starts a pixel under the strip's top (y = -2), with its texture where it was.
  EXPECT_NEAR(v[0].position.y, -2.0f - pixel, 1e-4f);
  EXPECT_NEAR(v[1].position.y, -2.0f - pixel, 1e-4f);
  EXPECT_NEAR(v[0].uv.y, (5.0f - pixel) / 14.0f, 1e-5f);
  EXPECT_EQ(v[2].position.y, 7.0f);
  EXPECT_EQ(v[0].position.x, -10.0f);
  EXPECT_EQ(v[4].position.y, -5.0f);  // the ground keeps its own edges

  // A gap in the ground, or the ground drawn first, trims nothing.
  engine_->world().find("GroundRight")->transform().setPosition({4.5f, -4, 1});
  frame();
  EXPECT_EQ(v[0].position.y, -7.0f);
  engine_->world().find("GroundRight")->transform().setPosition({4, -4, 1});
  sky.transform().setPosition({0, 0, 0});
  frame();
  EXPECT_EQ(v[12].position.y, -7.0f);  // the sky is drawn last now

  // A quad hidden whole is left with no area.
  sky.transform().setPosition({0, -4, 9});
  sky.transform().setLocalScale({2, 1, 1});
  frame();
  EXPECT_EQ(v[0].position, v[2].position);
}

TEST_F(OpaqueDrawing, LargeQuadsLeaveOutTransparentBlocksAndDrawOpaqueOnesUnblended) {
  // Three blocks across: clear, half see-through, solid (each judged with a texel of margin).
  constexpr int B = CoverageGrid::kBlock;
  std::vector<std::uint8_t> pixels(std::size_t(3 * B) * B * 4, 200);
  for (int y = 0; y < B; ++y)
    for (int x = 0; x < 3 * B; ++x) {
      std::uint8_t* p = &pixels[(std::size_t(y) * 3 * B + x) * 4];
      p[3] = x <= B ? 0 : x < 2 * B - 1 ? 128 : 255;
    }
  auto made = std::make_unique<Texture>("thirds", glm::ivec2(3 * B, B), std::move(pixels));
  Texture* thirds = &static_cast<Texture&>(engine_->assets().add(std::move(made)));
  // 12 x 6 units of a 13.3 x 10 view: large enough to be cut.
  Renderer& r = quad("Thirds", {1, 1, 1, 1}, thirds, {0, 0, 0}, {12, 6, 1});
  frame();  // the first frame places the texture
  frame();
  const std::vector<SpriteVertex>& v = backend_->vertices;
  ASSERT_EQ(backend_->draws.size(), 2u);
  ASSERT_EQ(v.size(), 8u);
  EXPECT_TRUE(backend_->draws[0].opaque);  // the solid third, from x = 2 to 6
  EXPECT_NEAR(v[0].position.x, 2.0f, 1e-4f);
  EXPECT_NEAR(v[1].position.x, 6.0f, 1e-4f);
  EXPECT_NEAR(v[0].uv.x, 2.0f / 3.0f, 1e-5f);
  EXPECT_FALSE(backend_->draws[1].opaque);  // the middle third; the clear one is left out
  EXPECT_NEAR(v[4].position.x, -2.0f, 1e-4f);
  EXPECT_NEAR(v[5].position.x, 2.0f, 1e-4f);
  EXPECT_EQ(v[4].position.y, -3.0f);
  EXPECT_EQ(v[6].position.y, 3.0f);
  EXPECT_EQ(backend_->frameClears, 1);

  // Faded, the solid third blends too (one draw); small on screen, the quad stays whole.
  r.sharedMaterial()->setColor({1, 1, 1, 0.5f});
  frame();
  ASSERT_EQ(backend_->draws.size(), 1u);
  EXPECT_EQ(counts().quads, 2);
  r.sharedMaterial()->setColor({1, 1, 1, 1});
  r.transform().setLocalScale({3, 1.5f, 1});
  frame();
  EXPECT_EQ(counts().quads, 1);
  EXPECT_FALSE(backend_->draws[0].opaque);
}

// A PNG's chunks up to its first IDAT, with no real image data: enough for the header check.
std::string pngWith(int colourType, bool transparencyChunk) {
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
      out += static_cast<char>((data.size() >> shift) & 0xff);
    return out + type + data + std::string(4, '\0');  // the CRC is not checked
  };
  std::string ihdr = {0, 0, 0, 4, 0, 0, 0, 4, 8, static_cast<char>(colourType), 0, 0, 0};
  std::string file = "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr) + chunk("gAMA", "abcd");
  if (transparencyChunk) file += chunk("tRNS", std::string(6, '\0'));
  return file + chunk("IDAT", "x") + chunk("IEND", "");
}

TEST(TextureOpacity, OnlyPngsThatCannotHoldTransparencyAreOpaque) {
  RenderDataDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    bool opaque;
  };
  const Case cases[] = {
      {"grey", pngWith(0, false), true},
      {"RGB", pngWith(2, false), true},
      {"palette", pngWith(3, false), true},
      {"grey with alpha", pngWith(4, false), false},
      {"RGBA", pngWith(6, false), false},
      {"RGB with a transparent colour", pngWith(2, true), false},
      {"palette with transparent entries", pngWith(3, true), false},
      {"not a PNG", "GIF89a and so on", false},
      {"cut short", pngWith(2, false).substr(0, 20), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.path("textures/t.png");
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(pngIsOpaque(path), c.opaque);
  }
  EXPECT_FALSE(pngIsOpaque(dir.path("textures/missing.png")));
}

}  // namespace
}  // namespace qm::test
