#include "platform/render/render_system.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

#include "platform/render/image_file.h"
#include "platform/render/offscreen_render.h"
#include "platform/render/recording_backend.h"
#include "platform/render/text_mesh.h"
#include "platform/render/text_rasterizer.h"
#include "platform/render/texture_atlas.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_manager.h"
#include "support/frame_steps.h"
#include "support/temp_folder.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

using RenderSystemGl = OffscreenRender;

// A yellow text centred on its object, as the HUD's read-outs are.
TextMesh& addLabel(World& world, const std::string& shown, int fontSize) {
  TextMesh& text = world.createObject("Label").addComponent<TextMesh>();
  text.setText(shown);
  text.setAnchor(TextAnchor::MiddleCenter);
  text.setFontSize(fontSize);
  text.setColor({1, 1, 0, 1});
  return text;
}

// The leftmost and rightmost columns holding a yellow pixel; right is -1 when none does.
struct Columns {
  int left = 0, right = -1;
  int width() const { return right - left + 1; }
};
Columns yellowColumns(const Image& image) {
  Columns found{image.size.x, -1};
  for (int y = 0; y < image.size.y; ++y)
    for (int x = 0; x < image.size.x; ++x) {
      const std::uint8_t* p = image.pixel(x, y);
      if (p[0] > 128 && p[1] > 128 && p[2] < 64)
        found.left = std::min(found.left, x), found.right = std::max(found.right, x);
    }
  return found;
}

TEST_F(RenderSystemGl, QuadOfAColourShowsWhereTheCameraPutsIt) {
  Camera& camera = addCamera("Main Camera", {0, 0, 1, 1});
  camera.transform().setPosition({3, -1, -10});  // the camera moved: the quad moves on screen
  Material& red = addMaterial("red", {1, 0, 0, 1});
  addQuad("Box", red, {5, 0, 0}, {2, 2, 1});

  Image image = drawFrame();
  // 120 px high for 10 units: 12 px per unit; the quad is 24 px square.
  glm::vec2 centre(camera.worldToScreenPoint({5, 0, 0}));
  EXPECT_FLOAT_EQ(centre.x, 80.0f + 2.0f * 12.0f);
  EXPECT_FLOAT_EQ(centre.y, 60.0f + 1.0f * 12.0f);
  EXPECT_THAT(pixelAt(image, centre), NearColor(glm::ivec3(255, 0, 0)));
  EXPECT_THAT(pixelAt(image, centre + glm::vec2(10, 10)), NearColor(glm::ivec3(255, 0, 0)));
  EXPECT_THAT(pixelAt(image, centre + glm::vec2(14, 0)), NearColor(glm::ivec3(0, 0, 255)));
  EXPECT_THAT(pixelAt(image, centre - glm::vec2(0, 14)), NearColor(glm::ivec3(0, 0, 255)));
  EXPECT_THAT(pixelAt(image, {2, 2}), NearColor(glm::ivec3(0, 0, 255)));
}

TEST_F(RenderSystemGl, AlphaAndAdditiveBlendOverWhatIsBehind) {
  addCamera("Main Camera", {0, 0, 0, 1});
  Material& blue = addMaterial("blue", {0, 0, 1, 1});
  Material& halfWhite = addMaterial("halfWhite", {1, 1, 1, 0.5f});
  Material& quarterRed = addMaterial("quarterRed", {1, 0, 0, 0.25f});
  Material& glow = addMaterial("glow", {1, 0, 0, 1});
  glow.setBlendMode(BlendMode::Additive);
  addQuad("Back", blue, {2, 0, 1}, {4, 4, 1});
  addQuad("Grey", halfWhite, {-3, 0, 0}, {2, 2, 1});    // over the black background
  addQuad("Tinted", quarterRed, {1, 1, 0}, {1, 1, 1});  // over blue
  addQuad("Glow", glow, {3, -1, 0}, {1, 1, 1});         // added to blue

  Image image = drawFrame();
  const Camera& camera = *engine().world().find("Main Camera")->getComponent<Camera>();
  auto at = [&](glm::vec3 world) {
    return pixelAt(image, glm::vec2(camera.worldToScreenPoint(world)));
  };
  EXPECT_THAT(at({-3, 0, 0}), NearColor(glm::ivec3(128, 128, 128)));
  EXPECT_THAT(at({1, 1, 0}), NearColor(glm::ivec3(64, 0, 191)));
  EXPECT_THAT(at({3, -1, 0}), NearColor(glm::ivec3(255, 0, 255)));
  EXPECT_THAT(at({3.5f, 1.5f, 0}), NearColor(glm::ivec3(0, 0, 255)));
}

TEST_F(RenderSystemGl, TextureOffsetScrollsTheMainTextureAndRepeats) {
  addCamera("Main Camera");
  // Two texels: red on the left, green on the right; point sampling keeps them crisp.
  auto texture = std::make_unique<Texture>(
      "stripes", glm::ivec2(2, 1), std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
  texture->setFilterMode(TextureFilter::Point);
  Texture& stripes = static_cast<Texture&>(engine().assets().add(std::move(texture)));
  Material& shared = addMaterial("stripes", {1, 1, 1, 1}, &stripes);
  Renderer& still = addQuad("Still", shared, {-3, 0, 0}, {4, 4, 1});
  Renderer& scrolled = addQuad("Scrolled", shared, {3, 0, 0}, {4, 4, 1});
  scrolled.material().setMainTextureOffset({0.5f, 0.0f});

  Image image = drawFrame();
  const Camera& camera = *engine().world().find("Main Camera")->getComponent<Camera>();
  auto at = [&](glm::vec3 world) {
    return pixelAt(image, glm::vec2(camera.worldToScreenPoint(world)));
  };
  EXPECT_THAT(at({-4, 0, 0}), NearColor(glm::ivec3(255, 0, 0)));
  EXPECT_THAT(at({-2, 0, 0}), NearColor(glm::ivec3(0, 255, 0)));
  EXPECT_THAT(at({2, 0, 0}), NearColor(glm::ivec3(0, 255, 0)));
  EXPECT_THAT(at({4, 0, 0}), NearColor(glm::ivec3(255, 0, 0)));
  // The scroll changed only the scrolled renderer's own copy.
  EXPECT_EQ(still.drawnMaterial()->mainTextureOffset(), glm::vec2(0.0f));

  // A second scroll by half a texture wraps round to the start.
  scrolled.material().setMainTextureOffset({1.5f, 0.0f});
  image = drawFrame();
  EXPECT_THAT(at({2, 0, 0}), NearColor(glm::ivec3(0, 255, 0)));
}

TEST_F(RenderSystemGl, TextIsDrawnAndASteadyFrameRasterisesNothing) {
  addCamera("Main Camera");
  TextMesh& text = addLabel(engine().world(), "Coins : 12", 20);  // a 2-unit line: 24 px here
  text.setCharacterSize(1.0f);

  Image image = drawFrame();
  int lit = 0;
  for (int y = 0; y < image.size.y; ++y)
    for (int x = 0; x < image.size.x; ++x) {
      const std::uint8_t* p = image.pixel(x, y);
      if (p[0] > 128 && p[1] > 128 && p[2] < 64) ++lit;
    }
  EXPECT_GT(lit, 100) << "no yellow text on the screen";
  EXPECT_EQ(render().lastFrame().textsRasterised, 1);
  drawFrame();
  EXPECT_EQ(render().lastFrame().textsRasterised, 0);
  text.setText("Coins : 13");
  drawFrame();
  EXPECT_EQ(render().lastFrame().textsRasterised, 1);
}

// A text with a shadow colour lies on a copy of itself in that colour, set off down and to the
// right by its offset; without one nothing but the text is drawn.
TEST_F(RenderSystemGl, ATextsShadowIsDrawnUnderItAtItsOffset) {
  addCamera("Main Camera", {1, 1, 1, 1});  // a white sky
  TextMesh& text = addLabel(engine().world(), "Coins", 20);
  text.setCharacterSize(1.0f);
  auto shadowed = [](const Image& image) {
    int dark = 0;
    glm::ivec2 lo(image.size), hi(-1);
    for (int y = 0; y < image.size.y; ++y)
      for (int x = 0; x < image.size.x; ++x) {
        const std::uint8_t* p = image.pixel(x, y);
        if (p[0] < 80 && p[1] < 80 && p[2] < 80) {
          ++dark;
          lo = glm::min(lo, glm::ivec2(x, y));
          hi = glm::max(hi, glm::ivec2(x, y));
        }
      }
    return std::tuple{dark, lo, hi};
  };
  EXPECT_EQ(std::get<0>(shadowed(drawFrame())), 0);
  Columns plain = yellowColumns(drawFrame());

  text.setShadowColor({0.1f, 0.1f, 0.2f, 1.0f});
  text.setShadowOffset({0.1f, -0.1f});  // a tenth of the 24-pixel line: about 2 px
  Image image = drawFrame();
  auto [dark, lo, hi] = shadowed(image);
  EXPECT_GT(dark, 20) << "no shadow";
  EXPECT_GT(hi.x, plain.right) << "the shadow is not set off to the right";
  EXPECT_EQ(yellowColumns(image).left, plain.left) << "the text itself moved";
}

TEST_F(RenderSystemGl, ATextScaledInRasterisesAFewSizesAndAtRestDrawsAsIfItHadNeverMoved) {
  addCamera("Main Camera");
  // A 4-unit line: 48 px on this screen, at full scale.
  TextMesh& text = addLabel(engine().world(), "Score 8", 40);
  auto litWidth = [](const Image& image) { return yellowColumns(image).width(); };

  // Grows from a fifth of its size over 20 frames, easing out as the game's tweens do.
  constexpr int kFrames = 20;
  int rasterised = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    const float t = float(frame) / kFrames, eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float scale = 0.2f + 0.8f * eased;
    text.transform().setLocalScale(glm::vec3(scale));
    Image image = drawFrame();
    rasterised += render().lastFrame().textsRasterised;
    if (frame == kFrames / 2) {
      // Mid-way it is drawn from a near size, scaled to the size it has now.
      glm::ivec2 box(0);
      TextRasterizer measuring;
      ASSERT_TRUE(measuring.measure(text.text(), int(std::lround(48 * scale)), 1.0f, box));
      EXPECT_NEAR(litWidth(image), box.x, 0.1 * box.x);
    }
  }
  EXPECT_LE(rasterised, kFrames / 3);
  drawFrame();  // held still: its own size from here on
  const Image rest = drawFrame();
  EXPECT_EQ(render().lastFrame().textsRasterised, 0);

  // A fresh cache drawing the text at rest from the start draws the same pixels.
  std::string error;
  render().setBackend(GlBackend::create(error));
  const Image fresh = drawFrame();
  EXPECT_EQ(render().lastFrame().textsRasterised, 1);
  EXPECT_TRUE(rest.rgba == fresh.rgba) << "the text at rest differs from one that never moved";
}

// A camera and pictures of a page's worth each (so that each needs a page of its own), drawn
// through a back end that records what it is asked for.
class RenderSystemPages : public ::testing::Test {
 protected:
  RenderSystemPages() {
    auto recording = std::make_unique<RecordingBackend>();
    backend_ = recording.get();
    render().setBackend(std::move(recording));
    GameObject& eye = engine_.world().createObject("Main Camera");
    eye.transform().setPosition({0, 0, -10});
    eye.addComponent<Camera>();
    engine_.world().dontDestroyOnLoad(eye);
  }
  RenderSystem& render() { return *engine_.subsystem<RenderSystem>(); }
  GameObject& picture(const std::string& name, glm::ivec2 size = glm::ivec2(1024),
                      TextureFilter filter = TextureFilter::Bilinear) {
    auto texture = std::make_unique<Texture>(
        name, size, std::vector<std::uint8_t>(std::size_t(size.x) * size.y * 4, 255));
    texture->setFilterMode(filter);
    auto material = std::make_unique<Material>(name);
    material->setMainTexture(&static_cast<Texture&>(engine_.assets().add(std::move(texture))));
    GameObject& object = engine_.world().createObject(name);
    object.addComponent<Renderer>().setSharedMaterial(
        &static_cast<Material&>(engine_.assets().add(std::move(material))));
    object.setActive(false);
    engine_.world().dontDestroyOnLoad(object);
    pictures_.push_back(&object);
    return object;
  }
  void show(GameObject& shown, int frames) {
    for (GameObject* object : pictures_) object->setActive(object == &shown);
    for (int i = 0; i < frames; ++i) engine_.frame(test::kFrame);
  }
  PageId pageDrawn() const { return backend_->draws.empty() ? 0 : backend_->draws.back().page; }

  Engine engine_{[] {
    EngineConfig config;
    config.screenSize = {160, 120};
    return config;
  }()};
  RecordingBackend* backend_ = nullptr;
  std::vector<GameObject*> pictures_;
};

TEST_F(RenderSystemPages, ABackdropReplacedByAnotherGivesItsPageBackAndIsUploadedAgainOnItsReturn) {
  // World looks take turns: one shows at a time, so the pages of those left behind are freed
  // instead of every look ever shown staying resident. A backdrop merely hidden a while (with
  // none drawn in its place) keeps its page for longer.
  GameObject &first = picture("first"), &second = picture("second");
  GameObject& small = picture("small", {64, 64});
  show(first, 1);
  const PageId firstPage = pageDrawn();
  show(small, TextureAtlas::kLeftBehindFrames + 10);
  EXPECT_TRUE(backend_->deleted.empty()) << "hidden, not replaced";
  show(second, 1);
  show(second, 1);
  EXPECT_THAT(backend_->deleted, ElementsAre(firstPage));
  EXPECT_EQ(render().pageMemory().picturePages, 2) << "the white block's and the second's";
  show(first, 1);  // back again: uploaded anew, drawn from a page of its own
  EXPECT_EQ(render().lastFrame().texturesUploaded, 1);
  ASSERT_FALSE(backend_->draws.empty());
  EXPECT_EQ(backend_->draws.back().quadCount, 1);
  EXPECT_EQ(render().pageMemory().picturePages, 3);
}

TEST_F(RenderSystemPages, TheLastScenesPagesTakeNoTexturesOfTheNextAndGoIdleAsAWhole) {
  // "menu" takes part of a page (of sharp-edged pictures, so not the white block's); after a
  // switch to another scene, "run" would fit in the rest of that page but goes to one of its
  // own, so that the menu's page is freed once left behind.
  namespace fs = std::filesystem;
  const test::TempFolder dir("scene-pages");
  for (const char* name : {"menu.json", "run.json"})
    std::ofstream(dir / name) << R"({"objects": []})";
  GameObject& menu = picture("menu", {1024, 400}, TextureFilter::Point);
  GameObject& run = picture("run", {1024, 400}, TextureFilter::Point);
  engine_.scenes().loadNow((dir / "menu.json").string());
  show(menu, 1);
  const PageId menuPage = pageDrawn();
  engine_.scenes().loadNow((dir / "run.json").string());
  fs::remove_all(dir);
  show(run, 1);
  EXPECT_NE(pageDrawn(), menuPage);
  show(run, TextureAtlas::kLeftBehindFrames - 1);
  EXPECT_TRUE(backend_->deleted.empty());
  show(run, 1);                    // sooner than a page of the scene on screen would go
  const PageId menuWhitePage = 1;  // the first page made holds the menu scene's white block
  EXPECT_THAT(backend_->deleted, UnorderedElementsAre(menuWhitePage, menuPage));
}

TEST(RenderSystem, APanelReadAheadIsUploadedOffScreenAndItsFirstFrameInViewOnlyDrawsIt) {
  // A panel about to slide in from beyond the screen's edge: its picture is read and uploaded
  // in the frames before it shows, not in the frame it first shows in.
  namespace fs = std::filesystem;
  const test::TempFolder dir("read-ahead");
  Image picture;
  picture.size = {4, 4};
  picture.rgba.assign(4 * 4 * 4, 200);
  std::string error;
  const std::string path = (dir / "panel.png").string();
  ASSERT_TRUE(writePngFile(path, picture, error)) << error;

  EngineConfig config;
  config.screenSize = {160, 120};
  Engine engine(std::move(config));
  auto recording = std::make_unique<RecordingBackend>();
  RecordingBackend& backend = *recording;
  RenderSystem& render = *engine.subsystem<RenderSystem>();
  render.setBackend(std::move(recording));
  GameObject& eye = engine.world().createObject("Main Camera");
  eye.transform().setPosition({0, 0, -10});
  eye.addComponent<Camera>();
  auto material = std::make_unique<Material>("panel");
  material->setMainTexture(&static_cast<Texture&>(
      engine.assets().add(std::make_unique<Texture>("panel", picture.size, path))));
  GameObject& panel = engine.world().createObject("Panel");
  panel.transform().setPosition({100, 0, 0});  // far off to the right
  GameObject& inside = engine.world().createObject("Inside");
  inside.transform().setParent(&panel.transform(), false);
  inside.addComponent<Renderer>().setSharedMaterial(
      &static_cast<Material&>(engine.assets().add(std::move(material))));
  engine.frame(test::kFrame);
  render.prefetchPictures(panel);

  int aheadUploads = 0;
  for (int i = 0; i < 2000 && aheadUploads == 0; ++i) {
    engine.frame(test::kFrame);
    aheadUploads += render.lastFrame().texturesUploaded;
    ASSERT_EQ(render.lastFrame().quads, 0) << "off screen, so not drawn";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(aheadUploads, 1);
  const int updates = backend.updates;
  panel.transform().setPosition({0, 0, 0});
  engine.frame(test::kFrame);
  EXPECT_EQ(render.lastFrame().quads, 1);
  EXPECT_EQ(render.lastFrame().texturesUploaded, 0);
  EXPECT_EQ(backend.updates, updates);
}

class RenderSystemGlFullHd : public OffscreenRender {
 protected:
  glm::ivec2 screenSize() const override { return {1920, 1080}; }
};

TEST_F(RenderSystemGlFullHd, TextWiderThanATextPageIsDrawnAtItsFullWidth) {
  // Too wide for a text page at the line height it covers on screen, so drawn smaller and
  // scaled up: it must still cover what a text of that size covers.
  struct Case {
    const char* text;
    float characterSize;  // with fontSize 10 and a 10-unit high view: a line of 108 px per unit
  };
  const Case cases[] = {
      {"The quick brown fox jumps over the lazy", 0.7f},  // 39 characters, a 76-px line
      {"Distance : 1234", 1.9f},                          // a read-out on a very large screen
  };
  addCamera("Main Camera");
  TextMesh& text = addLabel(engine().world(), "", 10);
  TextRasterizer measuring;
  if (!measuring.available()) GTEST_SKIP() << "no system font";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text.setText(c.text);
    text.setCharacterSize(c.characterSize);
    const int linePixels = static_cast<int>(std::lround(c.characterSize * 108));
    glm::ivec2 box(0);
    ASSERT_TRUE(measuring.measure(c.text, linePixels, 1.0f, box));
    const int expected = box.x;
    ASSERT_GT(expected, 1100) << "the case must be wider than a text page";
    ASSERT_LT(expected, 1900) << "the case must fit the screen";

    const Columns lit = yellowColumns(drawFrame());
    ASSERT_GE(lit.right, 0) << "no text on the screen";
    // Side bearings leave a few pixels blank at both ends of the text's box.
    EXPECT_NEAR(lit.width(), expected, 0.06 * expected);
  }
}

TEST_F(RenderSystemGl, CamerasDrawByDepthAndQuadsFarToNear) {
  // Made in the wrong order on purpose: the deeper camera is created first.
  Camera& overlay = addCamera("Overlay");
  overlay.setDepth(1);
  overlay.setClearFlags(CameraClearFlags::Depth);
  overlay.setCullingMask(1 << 5);
  Camera& world = addCamera("World", {0, 0, 0, 1});
  world.setCullingMask(~(1 << 5));

  Material& red = addMaterial("red", {1, 0, 0, 1});
  Material& green = addMaterial("green", {0, 1, 0, 1});
  Material& white = addMaterial("white", {1, 1, 1, 1});
  addQuad("Near", red, {-3, 0, 0}, {2, 2, 1});   // nearer to the camera, made first
  addQuad("Far", green, {-3, 0, 4}, {3, 3, 1});  // larger and farther: stays behind
  Renderer& badge = addQuad("Badge", white, {-3, 0, 9}, {1, 1, 1});  // far, but on top
  badge.gameObject().setLayer(5);

  Image image = drawFrame();
  auto at = [&](glm::vec3 w) { return pixelAt(image, glm::vec2(world.worldToScreenPoint(w))); };
  EXPECT_THAT(at({-3, 0, 0}), NearColor(glm::ivec3(255, 255, 255)));  // overlay camera
  EXPECT_THAT(at({-3.8f, 0, 0}), NearColor(glm::ivec3(255, 0, 0)));   // near over far
  EXPECT_THAT(at({-4.3f, 0, 0}), NearColor(glm::ivec3(0, 255, 0)));   // far one's rim
  EXPECT_EQ(render().lastFrame().cameras, 2);
}

TEST_F(RenderSystemGl, SpritesWithManyTexturesShareOneDrawCall) {
  addCamera("Main Camera");
  std::vector<Material*> materials;
  for (int t = 0; t < 4; ++t) {
    std::vector<std::uint8_t> pixels(8 * 8 * 4, static_cast<std::uint8_t>(60 * t + 30));
    auto texture = std::make_unique<Texture>("t" + std::to_string(t), glm::ivec2(8), pixels);
    auto& added = static_cast<Texture&>(engine().assets().add(std::move(texture)));
    materials.push_back(&addMaterial("m" + std::to_string(t), {1, 1, 1, 1}, &added));
  }
  for (int i = 0; i < 60; ++i)
    addQuad("S" + std::to_string(i), *materials[i % 4], {-6 + (i % 12), -4 + i / 12 * 2.0f, i % 3},
            {0.8f, 0.8f, 1});
  drawFrame();
  EXPECT_EQ(render().lastFrame().quads, 60);
  EXPECT_EQ(render().lastFrame().drawCalls, 1);
}

TEST_F(RenderSystemGl, OffScreenAndMaskedRenderersAreNotDrawn) {
  Camera& camera = addCamera("Main Camera");
  camera.setCullingMask(1);
  Material& red = addMaterial("red", {1, 0, 0, 1});
  addQuad("Seen", red, {0, 0, 0});
  addQuad("FarRight", red, {40, 0, 0});
  addQuad("Behind", red, {0, 0, -20});
  addQuad("OtherLayer", red, {1, 0, 0}).gameObject().setLayer(3);
  drawFrame();
  EXPECT_EQ(render().lastFrame().quads, 1);
}

TEST_F(RenderSystemGl, TrailLeavesAStreakBehindAMovingObject) {
  addCamera("Main Camera");
  Material& white = addMaterial("white", {1, 1, 1, 1});
  GameObject& comet = engine().world().createObject("Comet");
  comet.transform().setPosition({-5, 0, 0});
  TrailRenderer& trail = comet.addComponent<TrailRenderer>();
  trail.setMaterial(&white);
  trail.setTime(1.0f);
  trail.setWidths(1.0f, 1.0f);
  trail.setColors({1, 1, 1, 1}, {1, 1, 1, 1});
  for (int i = 0; i < 30; ++i) {
    comet.transform().setPosition({-5.0f + i * 0.2f, 0, 0});
    engine().frame(test::kFrame);
  }
  Image image;
  ASSERT_TRUE(render().capture(image.rgba, image.size));
  const Camera& camera = *engine().world().find("Main Camera")->getComponent<Camera>();
  auto at = [&](glm::vec3 w) { return pixelAt(image, glm::vec2(camera.worldToScreenPoint(w))); };
  EXPECT_THAT(at({-2, 0, 0}), NearColor(glm::ivec3(255, 255, 255)));  // where it passed
  EXPECT_THAT(at({-2, 1, 0}), NearColor(glm::ivec3(0, 0, 0)));        // beside the streak
  EXPECT_THAT(at({3, 0, 0}), NearColor(glm::ivec3(0, 0, 0)));         // where it never went
}

TEST_F(RenderSystemGl, OpaqueQuadsReplaceAndBlendedOnesStillMixOverThem) {
  Camera& camera = addCamera("Main Camera", {1, 0, 0, 1});
  Material& green = addMaterial("green", {0, 1, 0, 1});
  Material& halfWhite = addMaterial("halfWhite", {1, 1, 1, 0.5f});
  Material& blue = addMaterial("blue", {0, 0, 1, 1});
  Renderer& cover = addQuad("Cover", green, {0, 0, 5}, {20, 20, 1});  // hides the red clear
  addQuad("Veil", halfWhite, {-3, 0, 2}, {2, 2, 1});
  addQuad("Tile", blue, {3, 0, 1}, {2, 2, 1});  // opaque again after the blended veil
  addQuad("VeilOnTile", halfWhite, {3.5f, 0, 0}, {1, 1, 1});
  auto at = [&](const Image& image, glm::vec3 w) {
    return pixelAt(image, glm::vec2(camera.worldToScreenPoint(w)));
  };

  Image image = drawFrame();
  EXPECT_THAT(at(image, {5, 3, 0}), NearColor(glm::ivec3(0, 255, 0)));
  EXPECT_THAT(at(image, {-3, 0, 0}), NearColor(glm::ivec3(128, 255, 128)));
  EXPECT_THAT(at(image, {2.5f, 0, 0}), NearColor(glm::ivec3(0, 0, 255)));
  EXPECT_THAT(at(image, {3.5f, 0, 0}), NearColor(glm::ivec3(128, 128, 255)));

  cover.transform().setLocalScale({4, 4, 1});  // the clear shows around it now
  image = drawFrame();
  EXPECT_THAT(at(image, {5, 3, 0}), NearColor(glm::ivec3(255, 0, 0)));
  EXPECT_THAT(at(image, {-1.5f, 1.5f, 0}), NearColor(glm::ivec3(0, 255, 0)));
}

}  // namespace
}  // namespace qm::test
