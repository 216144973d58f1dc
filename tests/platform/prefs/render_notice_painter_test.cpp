// The save notice as the render back end is asked to draw it (a recording back end: one draw of
// the edge, the strip and the letters, placed and sized for the screen), and as it comes out of
// a real GL ES surface over the frame's drawing.
#include "platform/prefs/render_notice_painter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/offscreen_render.h"
#include "platform/render/pixel_font.h"
#include "platform/render/recording_backend.h"
#include "platform/render/render_system.h"

namespace qm::test {
namespace {

struct Box {
  glm::vec2 min, max;
  glm::vec2 size() const { return max - min; }
};

// The screen rectangle of the `index`th quad the back end was given.
Box quadBox(const RecordingBackend& backend, int index) {
  Box box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int corner = 0; corner < 4; ++corner) {
    const glm::vec2 at(backend.vertices[std::size_t(index) * 4 + corner].position);
    box.min = glm::min(box.min, at);
    box.max = glm::max(box.max, at);
  }
  return box;
}

class NoticeOnRecording : public ::testing::Test {
 protected:
  RecordingBackend& attachBackend() {
    auto recording = std::make_unique<RecordingBackend>();
    RecordingBackend& backend = *recording;
    render().setBackend(std::move(recording));
    return backend;
  }
  RenderSystem& render() { return *engine_.subsystem<RenderSystem>(); }

  Engine engine_{EngineConfig{}};
  RenderNoticePainter painter_{render()};
};

TEST_F(NoticeOnRecording, DrawsNothingWithoutABackEndOrWithoutAText) {
  painter_.paint("Progress is not being saved", {1280, 720});  // headless: nothing to draw on
  RecordingBackend& backend = attachBackend();
  painter_.paint("", {1280, 720});
  EXPECT_TRUE(backend.draws.empty());
  EXPECT_TRUE(backend.pageSizes.empty()) << "no page is made before there is a text";
}

TEST_F(NoticeOnRecording, OneDrawOfTheEdgeTheStripAndEachLetterFromThePageMadeOncePerBackEnd) {
  RecordingBackend& first = attachBackend();
  painter_.paint("Progress is not being saved", {1280, 720});
  painter_.paint("Progress is not being saved", {1280, 720});
  ASSERT_EQ(first.draws.size(), 2u);
  EXPECT_THAT(first.pageSizes, ::testing::ElementsAre(pixel_font::kPageSize)) << "made once";
  EXPECT_EQ(first.draws.back().page, 1u);
  // 23 letters (the spaces draw nothing), behind them the strip, behind that its edge.
  EXPECT_EQ(first.draws.back().quadCount, 2 + 23);
  EXPECT_EQ(first.vertices.size(), 4u * (2 + 23));

  // A new back end (a context made again) gets a page of its own before the next draw.
  RecordingBackend& second = attachBackend();
  painter_.paint("Progress is being saved again", {1280, 720});
  EXPECT_EQ(second.pageSizes.size(), 1u);
  ASSERT_EQ(second.draws.size(), 1u);
  EXPECT_EQ(second.draws[0].quadCount, 2 + 25);
}

TEST_F(NoticeOnRecording, SitsCentredNearTheBottomInWholeFontPixelsAndFitsNarrowScreens) {
  const std::string text = "Some progress could not be recovered";
  struct Case {
    glm::ivec2 screen;
    float fontPixel;  // screen pixels per font pixel
  };
  for (Case c : {Case{{1920, 1080}, 5}, Case{{1280, 720}, 3}, Case{{2400, 1080}, 5},
                 Case{{720, 1560}, 3}, Case{{360, 800}, 1}, Case{{320, 480}, 1}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    RecordingBackend& backend = attachBackend();
    painter_.paint(text, c.screen);
    ASSERT_EQ(backend.draws.size(), 1u);
    const glm::vec2 screen(c.screen);
    const Box edge = quadBox(backend, 0), strip = quadBox(backend, 1);
    EXPECT_GE(edge.min.x, 0.0f);
    EXPECT_GE(edge.min.y, 0.0f);
    EXPECT_LE(edge.max.x, screen.x);
    EXPECT_NEAR((edge.min.x + edge.max.x) / 2, screen.x / 2, 1.0f) << "centred";
    EXPECT_LT(edge.max.y, screen.y * 0.15f) << "near the bottom edge";
    EXPECT_GT(strip.min.x, edge.min.x);
    EXPECT_LT(strip.max.y, edge.max.y);
    // Letters: all of one size, a whole number of screen pixels a font pixel, above the strip's
    // bottom and inside it.
    float left = screen.x, right = 0;
    for (int quad = 2; quad < backend.draws[0].quadCount; ++quad) {
      const Box letter = quadBox(backend, quad);
      EXPECT_EQ(letter.size(),
                glm::vec2(pixel_font::kGlyphWidth, pixel_font::kGlyphHeight) * c.fontPixel);
      EXPECT_GT(letter.min.y, strip.min.y);
      EXPECT_LT(letter.max.y, strip.max.y);
      left = std::min(left, letter.min.x);
      right = std::max(right, letter.max.x);
    }
    EXPECT_GT(left, strip.min.x);
    EXPECT_LT(right, strip.max.x);
    EXPECT_LE(right - left, screen.x * 0.9f) << "the line leaves a margin each side";
  }
}

// Paints the notice at the render step, after the frame's own drawing, as the save notice does.
class NoticeStep : public Subsystem {
 public:
  explicit NoticeStep(RenderSystem& render) : painter_(render) {}
  void render(Runtime& runtime) override {
    if (!text.empty()) painter_.paint(text, runtime.screenSize());
  }
  std::string text;

 private:
  RenderNoticePainter painter_;
};

using NoticeOnGl = OffscreenRender;

TEST_F(NoticeOnGl, TheNoticeIsDrawnOverTheFrameNearTheBottomAndTheRestIsLeftAlone) {
  addCamera("Main Camera", {0, 0, 1, 1});
  NoticeStep& notice = engine().addSubsystem<NoticeStep>(render());
  notice.text = "SAVED";
  Image frame = drawFrame();
  // On 160 x 120 a font pixel is a screen pixel: the 29-pixel line starts at x 66, y 6, the
  // strip reaches 4 pixels past it, and a 1-pixel edge rings the strip (x 61 to 99).
  EXPECT_THAT(pixelAt(frame, {61, 10}), NearColor(glm::ivec3(217, 153, 38)));  // the edge
  EXPECT_THAT(pixelAt(frame, {99, 10}), NearColor(glm::ivec3(217, 153, 38)));
  EXPECT_THAT(pixelAt(frame, {63, 3}), NearColor(glm::ivec3(26, 26, 33)));  // the strip
  EXPECT_THAT(pixelAt(frame, {60, 10}), NearColor(glm::ivec3(0, 0, 255)));  // beside it
  EXPECT_THAT(pixelAt(frame, {80, 60}), NearColor(glm::ivec3(0, 0, 255)));
  int ink = 0;
  for (int y = 6; y < 13; ++y)
    for (int x = 66; x < 95; ++x) ink += pixelAt(frame, glm::vec2(x, y)) == glm::ivec3(255);
  EXPECT_GT(ink, 5 * 7) << "white letters on the strip";
  EXPECT_LT(ink, 5 * 5 * 7);

  notice.text.clear();
  Image after = drawFrame();
  EXPECT_THAT(pixelAt(after, {63, 3}), NearColor(glm::ivec3(0, 0, 255))) << "gone with its text";
}

}  // namespace
}  // namespace qm::test
