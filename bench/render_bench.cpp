// Drawing on the software renderer at 1920x1080 (an offscreen GL ES surface): an empty frame
// (clear and present) against a frame of 300 textured sprites and 20 texts, their ratio, the
// draw calls of each and the heap allocations of a steady frame. llvmpipe's timings depend on
// its thread count, so LP_NUM_THREADS is pinned (4 unless set) and reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/app/sdl_window.h"
#include "platform/assets/asset_store.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_backend.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "support/alloc_counter.h"

namespace qm::bench {
namespace {

constexpr glm::ivec2 kScreen{1920, 1080};
constexpr int kSprites = 300;
constexpr int kTexts = 20;
constexpr int kTextures = 8;

// A 128-pixel round sprite with a soft edge, in its own colour.
std::unique_ptr<Texture> spriteTexture(int index) {
  const int size = 128;
  std::vector<std::uint8_t> pixels(size * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The centre of pixels 0 to 127 is 63.5. The distance is scaled so that 1 is the circle's
      // edge, and the corners lie beyond it.
      float d = glm::length(glm::vec2(x - 63.5f, y - 63.5f)) / 64.0f;
      std::uint8_t* p = &pixels[(y * size + x) * 4];
      // Conversion to a byte wraps modulo 256: index 7 gives 280, stored as 24, which still
      // differs from the reds of the other seven. Green runs from 255 down to 45 and needs no
      // wrap.
      p[0] = static_cast<std::uint8_t>(40 * index);
      p[1] = static_cast<std::uint8_t>(255 - 30 * index);
      p[2] = static_cast<std::uint8_t>(x * 2);
      // Alpha is full up to d = 0.9 and falls to zero at d = 1, a rim of about 6 pixels. For
      // example, d = 0.95 leaves 0.05 * 2550 = 127, about half.
      p[3] = static_cast<std::uint8_t>(glm::clamp(1.0f - d, 0.0f, 0.1f) * 2550.0f);
    }
  return std::make_unique<Texture>("sprite" + std::to_string(index), glm::ivec2(size), pixels);
}

// The world camera sees the sprites; the interface camera the texts, as in a run.
void buildScene(Engine& engine, GameObject& content) {
  // Content must come in detached; it is attached here once its whole tree is built. Layer 5
  // divides the work: this camera's mask leaves out only that bit, and the interface camera's mask
  // has only that bit, so no object is drawn by both.
  GameObject& worldCamera = engine.world().createObject("Main Camera");
  worldCamera.transform().setPosition({0, 0, -10});
  worldCamera.addComponent<Camera>().setCullingMask(~(1 << 5));
  GameObject& uiCamera = engine.world().createObject("InGameUICam");
  uiCamera.transform().setPosition({0, 0, -10});
  Camera& ui = uiCamera.addComponent<Camera>();
  ui.setDepth(1);
  // Clearing depth alone leaves the sprites' colours in place beneath the texts.
  ui.setClearFlags(CameraClearFlags::Depth);
  ui.setCullingMask(1 << 5);

  std::vector<Material*> materials;
  for (int t = 0; t < kTextures; ++t) {
    // The asset store takes ownership and hands back a reference, so the raw pointers kept here
    // depend on the store, not on the moved unique_ptr.
    auto* texture = static_cast<Texture*>(&engine.assets().add(spriteTexture(t)));
    auto material = std::make_unique<Material>("m" + std::to_string(t));
    material->setMainTexture(texture);
    materials.push_back(static_cast<Material*>(&engine.assets().add(std::move(material))));
  }
  // 128 px on a 1080-px screen of 10 units is 1.185 units.
  const float side = 128.0f / (kScreen.y / 10.0f);
  // 20 columns by 15 rows. The steps of 0.87 and 0.6 are smaller than a sprite's side of 1.185, so
  // neighbours overlap and their soft edges need blending. The z values cycle through seven
  // depths.
  for (int i = 0; i < kSprites; ++i) {
    GameObject& sprite = engine.world().createDetached("Sprite", &content.transform());
    const int column = i % 20;
    const int row = i / 20;
    sprite.transform().setLocalPosition(
        {-8.3f + column * 0.87f, -4.4f + row * 0.6f, static_cast<float>(i % 7)});
    sprite.transform().setLocalScale({side, side, 1});
    // 7 and 8 share no factor, so the index runs 0, 7, 6, 5 and so on through all eight materials,
    // and consecutive sprites never share one.
    sprite.addComponent<Renderer>().setSharedMaterial(materials[(i * 7) % kTextures]);
  }
  for (int i = 0; i < kTexts; ++i) {
    GameObject& label = engine.world().createDetached("Text", &content.transform());
    label.setLayer(5);
    const int column = i % 4;
    const int row = i / 4;
    label.transform().setLocalPosition({-8.5f + column * 4.3f, 4.5f - row * 1.9f, 0});
    TextMesh& text = label.addComponent<TextMesh>();
    // The numbers run from 1000 to 1703 without a repeat, so no two labels can share the same
    // laid-out string.
    text.setText("Distance : " + std::to_string(1000 + 37 * i));
    text.setCharacterSize(0.1f);
    text.setFontSize(50);
  }
  engine.world().attach(content);
}

void BM_RenderEmptyAndFullFrame(benchmark::State& state) {
  // The last argument, 0, keeps a value already set by the caller. This has to precede opening the
  // window, because llvmpipe reads the variable when it starts up.
  setenv("LP_NUM_THREADS", "4", 0);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::string error;
  WindowOptions options;
  options.size = kScreen;
  options.offscreen = true;
  auto window = SdlWindow::open(options, error);
  if (!window) return state.SkipWithError(("no GL ES context: " + error).c_str());
  {
    // The inner scope ends the engine, and the back end given to it, before the window and its GL
    // context go away.
    EngineConfig config;
    config.screenSize = window->drawableSize();
    Engine engine(std::move(config));
    auto backend = GlBackend::create(error);
    if (!backend) return state.SkipWithError(error.c_str());
    // Copied now because the back end is moved into the render system below, while the label is
    // set at the very end.
    const std::string version = backend->version();
    RenderSystem& render = *engine.subsystem<RenderSystem>();
    render.setBackend(std::move(backend));
    GameObject& content = engine.world().createDetached("Content", nullptr);
    buildScene(engine, content);

    // Switching the content happens before the clock starts, so only its effect on the frame is
    // timed. finish() waits for the GL work still queued; without it, work left on llvmpipe's
    // threads would be charged to the next frame.
    auto timedFrame = [&](bool full) {
      content.setActive(full);
      auto began = std::chrono::steady_clock::now();
      engine.frame(1.0 / 60.0);
      window->swap();
      render.backend()->finish();
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
          .count();
    };
    // The values of i % 2 give empty, full, empty, full, empty, so both kinds are warm and the
    // loop starts after an empty frame, as each later iteration does not.
    for (int i = 0; i < 5; ++i) timedFrame(i % 2);  // textures uploaded, texts cached
    double emptyMs = 0, fullMs = 0;
    int emptyCalls = 0, fullCalls = 0, fullQuads = 0;
    std::uint64_t steadyAllocations = 0;
    for (auto _ : state) {
      emptyMs += timedFrame(false);
      // The figures must be read before the next frame replaces them. The reported draw calls and
      // quads are those of the last iteration, not averages.
      emptyCalls = render.lastFrame().drawCalls;
      content.setActive(true);  // the switch itself allocates nothing, but keep it out
      AllocationCounter allocations;
      fullMs += timedFrame(true);
      // A new counter in each iteration keeps the empty frames' allocations out of this sum.
      steadyAllocations += allocations.allocations();
      fullCalls = render.lastFrame().drawCalls;
      fullQuads = render.lastFrame().quads;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["empty_ms"] = emptyMs / n;
    state.counters["full_ms"] = fullMs / n;
    // The ratio of the sums equals the ratio of the means; the tiny floor rules out division by
    // zero.
    state.counters["full_over_empty"] = fullMs / std::max(emptyMs, 1e-9);
    state.counters["draw_calls_empty"] = emptyCalls;
    state.counters["draw_calls_full"] = fullCalls;
    state.counters["quads_full"] = fullQuads;
    state.counters["allocs_per_full_frame"] = static_cast<double>(steadyAllocations) / n;
    state.counters["lp_num_threads"] = std::atof(threads ? threads : "0");
    state.SetLabel(version);
  }
}
// The library's own time per iteration covers an empty and a full frame together; the counters
// tell them apart.
BENCHMARK(BM_RenderEmptyAndFullFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace qm::bench
