// The GL back end on its own, in an offscreen GL ES surface: a page drawn over the whole screen
// shows whether its texels are what was written or cleared.
#include "platform/render/gl_backend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/sdl_window.h"
#include "support/environment_guard.h"

namespace qm {
namespace {

constexpr glm::ivec2 kScreen{48, 32};
constexpr glm::vec4 kGrey{0.25f, 0.5f, 0.75f, 1.0f};

class GlBackendPages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowOptions options;
    options.size = kScreen;
    options.offscreen = true;
    window_ = SdlWindow::open(options, error);
    if (!window_) GTEST_SKIP() << "no GL ES context here: " << error;
    backend_ = GlBackend::create(error);
    if (!backend_) GTEST_SKIP() << "GL ES 3.0 back end unavailable: " << error;
  }
  void TearDown() override {
    backend_.reset();
    window_.reset();
  }

  // One frame: grey, then the whole page stretched over the screen, blended.
  std::vector<std::uint8_t> drawPage(PageId page, glm::ivec2 size) {
    const glm::u16vec4 rect(0, 0, size.x, size.y);
    const glm::u8vec4 white(255), flags(255, 255, 0, 0);
    const SpriteVertex quad[4] = {{{-1, -1, 0}, {0, 0}, rect, white, flags},
                                  {{1, -1, 0}, {1, 0}, rect, white, flags},
                                  {{1, 1, 0}, {1, 1}, rect, white, flags},
                                  {{-1, 1, 0}, {0, 1}, rect, white, flags}};
    backend_->beginFrame(kScreen);
    backend_->clear(kGrey);
    backend_->uploadVertices(quad);
    backend_->drawQuads(glm::mat4(1.0f), page, 0, 1, false);
    std::vector<std::uint8_t> rgba;
    glm::ivec2 read{0};
    EXPECT_TRUE(backend_->readPixels(rgba, read));
    return rgba;
  }

  static bool allGrey(const std::vector<std::uint8_t>& rgba) {
    const glm::u8vec4 grey(glm::round(kGrey * 255.0f));
    for (std::size_t i = 0; i < rgba.size(); i += 4)
      if (glm::u8vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) != grey) return false;
    return !rgba.empty();
  }

  // Declared first, so that it puts the environment back after the window has gone.
  test::EnvironmentGuard environment_ = test::windowEnvironmentGuard();
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlBackend> backend_;
};

TEST_F(GlBackendPages, NewAndClearedPagesHoldOnlyZeros) {
  struct Case {
    glm::ivec2 size;
    PageFormat format;
    TextureFilter filter;
  };
  // Picture pages are 1026 texels a side (not a power of two); text pages are one byte a texel.
  const Case cases[] = {{{1026, 1026}, PageFormat::Rgba, TextureFilter::Bilinear},
                        {{256, 256}, PageFormat::Coverage, TextureFilter::Bilinear},
                        {{37, 5}, PageFormat::Rgba, TextureFilter::Point},
                        {{5, 37}, PageFormat::Coverage, TextureFilter::Point}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.size.x << "x" << c.size.y << " format " << static_cast<int>(c.format));
    const PageId page = backend_->createPage(c.size, c.filter, c.format);
    // The first frame draws too, though the shader is made lazily.
    EXPECT_TRUE(allGrey(drawPage(page, c.size))) << "a new page is not transparent";

    const std::vector<std::uint8_t> full(std::size_t(c.size.x) * c.size.y * bytesPerTexel(c.format),
                                         255);
    backend_->updatePage(page, {0, 0}, c.size, full.data());
    EXPECT_FALSE(allGrey(drawPage(page, c.size))) << "the written page does not show";

    backend_->clearPage(page);
    EXPECT_TRUE(allGrey(drawPage(page, c.size))) << "the cleared page still shows";
  }
}

}  // namespace
}  // namespace qm
