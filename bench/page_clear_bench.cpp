// Making a new picture page (1026x1026 RGBA) on the software renderer, three ways side by side
// in the same process: storage zeroed by uploads in 32-row bands (what the GL back end does),
// storage zeroed by a clear through a framebuffer, and the storage alone. Each is timed to its
// return (what the frame waits for) and to glFinish (all the work, some of it perhaps on
// llvmpipe's threads); a small upload follows each zeroing, as a picture placed on the new page
// would.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/app/sdl_window.h"

namespace qm::bench {
namespace {

constexpr int kSide = 1026;

double msSince(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
      .count();
}

GLuint newTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kSide, kSide);
  return texture;
}

void uploadBlock(GLuint texture) {
  static const std::vector<std::uint8_t> block(16 * 16 * 4, 255);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
}

void zeroInBands(GLuint texture) {
  std::vector<std::uint8_t> zeros(std::size_t(kSide) * 32 * 4, 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int y = 0; y < kSide; y += 32)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, kSide, std::min(32, kSide - y), GL_RGBA,
                    GL_UNSIGNED_BYTE, zeros.data());
}

void zeroByFramebuffer(GLuint framebuffer, GLuint texture) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BM_NewPicturePage(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "4", 0);
  // A fixed threshold keeps every page's memory a fresh mapping, as a new page's is in the game,
  // instead of reusing the last deleted page's (which malloc would otherwise keep).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  std::string error;
  WindowOptions options;
  options.size = {640, 360};
  options.offscreen = true;
  auto window = SdlWindow::open(options, error);
  if (!window) return state.SkipWithError(("no GL ES context: " + error).c_str());
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);

  double times[3][2] = {};  // per way: to its return and to glFinish
  auto timed = [&](int way, auto zero) {
    glFinish();
    auto began = std::chrono::steady_clock::now();
    GLuint texture = zero();
    times[way][0] += msSince(began);
    glFinish();
    times[way][1] += msSince(began);
    glDeleteTextures(1, &texture);
  };
  for (auto _ : state) {
    timed(0, [] {
      GLuint texture = newTexture();
      zeroInBands(texture);
      uploadBlock(texture);
      return texture;
    });
    timed(1, [&] {
      GLuint texture = newTexture();
      zeroByFramebuffer(framebuffer, texture);
      uploadBlock(texture);
      return texture;
    });
    timed(2, [] { return newTexture(); });
  }
  glDeleteFramebuffers(1, &framebuffer);
  const double n = static_cast<double>(state.iterations());
  const char* names[3] = {"bands", "framebuffer", "storage_only"};
  for (int way = 0; way < 3; ++way) {
    state.counters[std::string(names[way]) + "_ms"] = times[way][0] / n;
    state.counters[std::string(names[way]) + "_finished_ms"] = times[way][1] / n;
  }
}
BENCHMARK(BM_NewPicturePage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace qm::bench
