#include "platform/render/text_cache.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/recording_backend.h"
#include "platform/render/texture_atlas.h"

namespace qm::test {
namespace {

class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rasterizer.available()) GTEST_SKIP() << "no system font";
  }
  RecordingBackend backend;
  TextRasterizer rasterizer;
  TextCache cache{backend, rasterizer};
};

TEST_F(TextCacheTest, AStringIsRasterisedOncePerSizeAndReusedAfter) {
  cache.beginFrame();
  const TextCache::Entry* first = cache.lookup("Coins : 5", 32, TextAlignment::Left, 1.0f);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->region.rect.z, first->region.rect.w);  // wider than tall
  EXPECT_GE(first->region.rect.w, 30);
  EXPECT_EQ(cache.rasterisedThisFrame(), 1);

  cache.beginFrame();
  EXPECT_EQ(cache.lookup("Coins : 5", 32, TextAlignment::Left, 1.0f), first);
  EXPECT_EQ(cache.rasterisedThisFrame(), 0);
  EXPECT_NE(cache.lookup("Coins : 5", 48, TextAlignment::Left, 1.0f), first);
  EXPECT_NE(cache.lookup("Coins : 5", 32, TextAlignment::Center, 1.0f), first);
  EXPECT_EQ(cache.rasterisedThisFrame(), 2);
  EXPECT_EQ(cache.lookup("", 32, TextAlignment::Left, 1.0f), nullptr);
}

TEST_F(TextCacheTest, AResizingTextBorrowsTheNearestCachedSizeAndRasterisesPastTheRatio) {
  // "Best" is cached at 40 and 48 px; a text changing size draws from one of those while it is
  // close enough, a larger one first, and rasterises its own size only when neither is.
  cache.beginFrame();
  const TextCache::Entry* at40 = cache.lookup("Best", 40, TextAlignment::Left, 1.0f);
  const TextCache::Entry* at48 = cache.lookup("Best", 48, TextAlignment::Left, 1.0f);
  ASSERT_TRUE(at40 && at48);
  struct Case {
    int linePixels;
    int drawnAt;  // 0: a new raster at linePixels
  };
  const Case cases[] = {
      {40, 40},  // its own size, when cached, whatever is near
      {44, 48},  // between the two: the larger
      {52, 48},  // above both: the nearest below
      {36, 40},  // a larger one, drawn smaller
      {20, 40},  // down to half its size
      {60, 48},  // a smaller one, drawn larger: up to 1.25 times its size
      {64, 0},   // both too far below
      {18, 0},   // both too far above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linePixels);
    cache.beginFrame();
    const TextCache::Entry* entry =
        cache.lookupResizing("Best", c.linePixels, TextAlignment::Left, 1.0f);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->linePixels, c.drawnAt ? c.drawnAt : c.linePixels);
    EXPECT_EQ(cache.rasterisedThisFrame(), c.drawnAt ? 0 : 1);
  }
  // Other strings, alignments and spacings are not borrowed from.
  cache.beginFrame();
  EXPECT_EQ(cache.lookupResizing("Best", 44, TextAlignment::Center, 1.0f)->linePixels, 44);
  EXPECT_EQ(cache.lookupResizing("Best", 44, TextAlignment::Left, 1.2f)->linePixels, 44);
  EXPECT_EQ(cache.lookupResizing("Bes", 44, TextAlignment::Left, 1.0f)->linePixels, 44);
  EXPECT_EQ(cache.rasterisedThisFrame(), 3);
}

TEST_F(TextCacheTest, TwoLinesAreTallerThanOne) {
  cache.beginFrame();
  const auto* one = cache.lookup("Score", 24, TextAlignment::Left, 1.0f);
  const auto* two = cache.lookup("Score\nBest", 24, TextAlignment::Left, 1.0f);
  ASSERT_TRUE(one && two);
  EXPECT_GE(two->region.rect.w, one->region.rect.w + 20);
}

TEST_F(TextCacheTest, ATextTooLargeForAPageIsDrawnSmallerOnceAndKeepsItsShape) {
  struct Case {
    const char* text;
    int linePixels;
  };
  const Case cases[] = {
      {"The quick brown fox jumps over the lazy", 96},  // too wide
      {"Kills : 3", 1600},                              // too tall
      {"Score\nBest\nCoins\nKills", 400},               // four lines, too tall together
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    glm::ivec2 asked(0);
    ASSERT_TRUE(rasterizer.measure(c.text, c.linePixels, 1.0f, asked));
    ASSERT_TRUE(asked.x > TextCache::kPageSize || asked.y > TextCache::kPageSize);
    cache.beginFrame();
    const TextCache::Entry* entry = cache.lookup(c.text, c.linePixels, TextAlignment::Left, 1.0f);
    ASSERT_NE(entry, nullptr);
    EXPECT_LT(entry->linePixels, c.linePixels);
    const glm::ivec2 drawn(entry->region.rect.z, entry->region.rect.w);
    EXPECT_LE(glm::max(drawn.x, drawn.y), TextCache::kPageSize);
    // Scaled back up by what it shrank, it covers what the asked-for size would (hinting makes
    // small sizes a little wider).
    const glm::vec2 scaledUp = glm::vec2(drawn) * (float(c.linePixels) / entry->linePixels);
    EXPECT_NEAR(scaledUp.x, asked.x, 0.08 * asked.x);
    EXPECT_NEAR(scaledUp.y, asked.y, 0.08 * asked.y);
    EXPECT_EQ(cache.rasterisedThisFrame(), 1);

    cache.beginFrame();  // the next frame finds it
    EXPECT_EQ(cache.lookup(c.text, c.linePixels, TextAlignment::Left, 1.0f), entry);
    EXPECT_EQ(cache.rasterisedThisFrame(), 0);
  }
  // A read-out that starts huge and shrinks frame by frame is drawn all the way.
  for (int linePixels = 1600; linePixels > 1100; linePixels -= 40) {
    cache.beginFrame();
    EXPECT_NE(cache.lookup("Kills : 3", linePixels, TextAlignment::Left, 1.0f), nullptr);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextCacheTest, ATextTooLongAtAnySizeIsLeftOutWithAFewLogLines) {
  // A counter on a line far too long to fit a page even at the smallest size, changing every
  // frame: nothing is drawn, and the log says so a few times, not once a frame.
  const std::string padding(3000, 'W');
  LogCapture log;
  for (int frame = 0; frame < 100; ++frame) {
    cache.beginFrame();
    EXPECT_EQ(cache.lookup(padding + std::to_string(frame), 40, TextAlignment::Left, 1.0f),
              nullptr);
  }
  ASSERT_FALSE(log.lines().empty());
  EXPECT_LE(log.lines().size(), 4u);
  EXPECT_NE(log.lines()[0].find("too large to draw"), std::string::npos);
  cache.beginFrame();
  EXPECT_NE(cache.lookup("Coins : 1", 40, TextAlignment::Left, 1.0f), nullptr);
}

TEST_F(TextCacheTest, ACounterThatChangesEveryFrameRecyclesPagesInsteadOfGrowing) {
  // A HUD: a fixed label on screen all along, and a distance that changes every frame.
  for (int frame = 0; frame < 3000; ++frame) {
    cache.beginFrame();
    ASSERT_NE(cache.lookup("Coins : 12", 40, TextAlignment::Left, 1.0f), nullptr);
    ASSERT_NE(cache.lookup(" Distance : " + std::to_string(frame), 40, TextAlignment::Left, 1.0f),
              nullptr);
  }
  EXPECT_LE(backend.pageSizes.size(), 3u);
  EXPECT_GT(backend.clears, 0);    // pages were wiped and reused
  EXPECT_LT(cache.size(), 1500u);  // old strings were forgotten
  // The label is still there and, once moved to the current page, not drawn again.
  cache.beginFrame();
  cache.lookup("Coins : 12", 40, TextAlignment::Left, 1.0f);
  cache.beginFrame();
  cache.lookup("Coins : 12", 40, TextAlignment::Left, 1.0f);
  EXPECT_EQ(cache.rasterisedThisFrame(), 0);
}

TEST(TextureAtlas, TexturesShareAPageByFilterAndLargeOnesGetTheirOwn) {
  RecordingBackend backend;
  TextureAtlas atlas(backend, 256);
  auto solid = [](const char* name, glm::ivec2 size) {
    return Texture(name, size, std::vector<std::uint8_t>(std::size_t(size.x) * size.y * 4, 255));
  };
  Texture a = solid("a", {64, 64}), b = solid("b", {100, 40}), big = solid("big", {300, 200});
  Texture pixel = solid("pixel", {16, 16});
  pixel.setFilterMode(TextureFilter::Point);

  AtlasRegion ra = atlas.regionOf(&a), rb = atlas.regionOf(&b);
  EXPECT_EQ(ra.page, rb.page);
  EXPECT_EQ(ra.page, atlas.white().page);  // the white block lives with them
  EXPECT_EQ(glm::ivec2(ra.rect.z, ra.rect.w), glm::ivec2(64, 64));
  bool apart = ra.rect.x + ra.rect.z <= rb.rect.x || rb.rect.x + rb.rect.z <= ra.rect.x ||
               ra.rect.y + ra.rect.w <= rb.rect.y || rb.rect.y + rb.rect.w <= ra.rect.y;
  EXPECT_TRUE(apart);
  AtlasRegion rbig = atlas.regionOf(&big);
  EXPECT_NE(rbig.page, ra.page);
  EXPECT_GE(backend.pageSizes[rbig.page - 1].x, 300);
  AtlasRegion rpixel = atlas.regionOf(&pixel);
  EXPECT_EQ(backend.pageFilters[rpixel.page - 1], TextureFilter::Point);

  int uploads = backend.updates;
  EXPECT_EQ(atlas.regionOf(&a).rect, ra.rect);  // kept: no second upload
  EXPECT_EQ(backend.updates, uploads);
  EXPECT_EQ(atlas.regionOf(nullptr).rect, atlas.white().rect);
}

TEST(TextureAtlas, AnUnreadableFileFallsBackToWhiteWithOneLogLine) {
  RecordingBackend backend;
  TextureAtlas atlas(backend);
  Texture missing("gone", {4, 4}, std::string("/nonexistent/gone.png"));
  LogCapture log;
  EXPECT_EQ(atlas.regionOf(&missing).rect, atlas.white().rect);
  EXPECT_EQ(atlas.regionOf(&missing).rect, atlas.white().rect);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("/nonexistent/gone.png"), std::string::npos);
}

}  // namespace
}  // namespace qm::test
