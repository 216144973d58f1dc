#include "platform/render/texture_atlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/image_file.h"
#include "platform/render/recording_backend.h"
#include "platform/render/texture.h"

namespace qm {
namespace {

struct Placed {
  glm::ivec2 at, size;
};

// Regions lie inside the page and never come within the gutter (2 texels) of each other on the
// side where a neighbour follows.
void expectApartAndInside(const std::vector<Placed>& placed, glm::ivec2 page) {
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& a = placed[i];
    EXPECT_GE(a.at.x, 0);
    EXPECT_GE(a.at.y, 0);
    EXPECT_LE(a.at.x + a.size.x, page.x);
    EXPECT_LE(a.at.y + a.size.y, page.y);
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& b = placed[j];
      bool apartX = a.at.x + a.size.x + 2 <= b.at.x || b.at.x + b.size.x + 2 <= a.at.x;
      bool apartY = a.at.y + a.size.y + 2 <= b.at.y || b.at.y + b.size.y + 2 <= a.at.y;
      EXPECT_TRUE(apartX || apartY) << "regions " << i << " and " << j << " touch";
    }
  }
}

TEST(ShelfPacker, FillsThePageEdgeToEdgeButKeepsGuttersBetweenRegions) {
  struct Case {
    const char* what;
    glm::ivec2 page;
    std::vector<glm::ivec2> sizes;
    int fitting;  // how many of `sizes` find a place
  };
  const std::vector<Case> cases = {
      {"a texture as large as the page", {1024, 1024}, {{1024, 1024}, {1, 1}}, 1},
      {"one texel too wide", {1024, 1024}, {{1025, 8}}, 0},
      {"two halves with a gutter between", {1026, 1026}, {{1024, 512}, {1024, 512}}, 2},
      {"two halves without room for the gutter", {1024, 1024}, {{1024, 512}, {1024, 512}}, 1},
      {"a row of squares ending at the edge", {100, 32}, {{30, 30}, {30, 30}, {36, 30}, {1, 1}}, 3},
      {"rows of mixed sizes",
       {256, 256},
       {{100, 50}, {60, 20}, {90, 50}, {200, 80}, {30, 30}, {256, 60}, {10, 10}},
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShelfPacker packer(c.page);
    std::vector<Placed> placed;
    for (glm::ivec2 size : c.sizes)
      if (auto at = packer.allocate(size)) placed.push_back({*at, size});
    EXPECT_EQ(static_cast<int>(placed.size()), c.fitting);
    expectApartAndInside(placed, c.page);
  }
}

class TextureAtlasTest : public ::testing::Test {
 protected:
  Texture& make(const char* name, glm::ivec2 size) {
    textures_.push_back(std::make_unique<Texture>(
        name, size, std::vector<std::uint8_t>(std::size_t(size.x) * size.y * 4, 255)));
    return *textures_.back();
  }
  Engine engine_{EngineConfig{}};
  test::RecordingBackend backend_;
  std::vector<std::unique_ptr<Texture>> textures_;
};

TEST_F(TextureAtlasTest, HalfPageTexturesShareAPageAndLargerOnesGetTheirOwnSize) {
  TextureAtlas atlas(backend_);
  atlas.white();
  ASSERT_EQ(backend_.pageSizes.size(), 1u);
  // The white block's shelf leaves no room for two halves in the first page; a fresh page holds
  // both.
  AtlasRegion far = atlas.regionOf(&make("far", {1024, 512}));
  AtlasRegion near = atlas.regionOf(&make("near", {1024, 512}));
  AtlasRegion ground = atlas.regionOf(&make("ground", {1024, 512}));
  EXPECT_EQ(near.page, ground.page);
  EXPECT_NE(far.page, near.page);
  AtlasRegion strip = atlas.regionOf(&make("strip", {2048, 128}));
  EXPECT_EQ(backend_.pageSizes.back(), glm::ivec2(2048, 1026));
  EXPECT_EQ(strip.rect, glm::u16vec4(0, 0, 2048, 128));
  EXPECT_EQ(atlas.pageCount(), 3);
}

TEST_F(TextureAtlasTest, APageLongUndrawnIsWipedAndReusedBeforeANewOneIsMade) {
  TextureAtlas atlas(backend_, 256);
  Texture& old = make("old", {256, 256});
  Texture& live = make("live", {256, 256});
  Texture& fresh = make("fresh", {256, 256});
  atlas.white();
  AtlasRegion oldRegion = atlas.regionOf(&old);
  AtlasRegion liveRegion = atlas.regionOf(&live);
  ASSERT_EQ(backend_.pageSizes.size(), 3u);  // white's page, then one page each
  for (int frame = 0; frame <= TextureAtlas::kIdleFrames; ++frame) {
    atlas.beginFrame();
    atlas.regionOf(&live);
  }
  int clears = backend_.clears;
  EXPECT_EQ(atlas.regionOf(&fresh).page, oldRegion.page);
  EXPECT_EQ(backend_.pageSizes.size(), 3u);
  EXPECT_EQ(backend_.clears, clears + 1);  // wiped before reuse
  EXPECT_EQ(atlas.regionOf(&live).page, liveRegion.page);
  EXPECT_EQ(atlas.regionOf(nullptr).rect, atlas.white().rect);

  // The old texture comes back: uploaded again, into a new page, since the others are in use.
  int updates = backend_.updates;
  AtlasRegion back = atlas.regionOf(&old);
  EXPECT_EQ(backend_.updates, updates + 1);
  EXPECT_EQ(backend_.pageSizes.size(), 4u);
  EXPECT_NE(back.page, liveRegion.page);
}

TEST_F(TextureAtlasTest, WithoutFramesCountedPagesAreKept) {
  TextureAtlas atlas(backend_, 256);
  atlas.regionOf(&make("a", {256, 256}));
  atlas.regionOf(&make("b", {256, 256}));
  atlas.regionOf(&make("c", {256, 256}));
  EXPECT_EQ(atlas.pageCount(), 4);
  EXPECT_EQ(backend_.clears, 0);
}

TEST(TextureAtlas, APrefetchedFileIsPlacedAsIfReadOnItsFirstDraw) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qm-prefetch-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Image picture;
  picture.size = {3, 2};
  picture.rgba = {255, 0,  0,  255, 0,   255, 0,  128, 0,   0,   255, 0,
                  10,  20, 30, 40,  200, 100, 50, 255, 255, 255, 255, 255};
  std::string error;
  const std::string path = (dir / "picture.png").string();
  ASSERT_TRUE(writePngFile(path, picture, error)) << error;

  test::RecordingBackend backend;
  TextureAtlas atlas(backend);
  Texture plain("plain", picture.size, path), early("early", picture.size, path);
  Texture missing("gone", {4, 4}, std::string("/nonexistent/gone.png"));
  atlas.prefetch(&early);
  atlas.prefetch(&early);  // a second hint while the first is on its way changes nothing
  atlas.prefetch(&missing);

  const AtlasRegion earlyRegion = atlas.regionOf(&early);
  const std::vector<std::uint8_t> earlyTexels = backend.lastUpload;
  const AtlasRegion plainRegion = atlas.regionOf(&plain);  // the same file, read on the spot
  EXPECT_EQ(glm::ivec2(earlyRegion.rect.z, earlyRegion.rect.w), picture.size);
  EXPECT_EQ(glm::ivec2(plainRegion.rect.z, plainRegion.rect.w), picture.size);
  EXPECT_EQ(earlyTexels, backend.lastUpload);  // premultiplied the same way
  const int uploads = backend.updates;
  atlas.prefetch(&early);  // already placed: nothing to do
  EXPECT_EQ(atlas.regionOf(&early).rect, earlyRegion.rect);
  EXPECT_EQ(backend.updates, uploads);

  LogCapture log;
  EXPECT_EQ(atlas.regionOf(&missing).rect, atlas.white().rect);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("/nonexistent/gone.png"), std::string::npos);
  fs::remove_all(dir);
}

TEST(TextureAtlas, APrefetchedPictureIsUploadedAheadOnceReadAndItsFirstDrawUploadsNothing) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qm-ahead-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Image picture;
  picture.size = {2, 1};
  picture.rgba = {255, 0, 0, 128, 0, 255, 0, 255};
  std::string error;
  const std::string path = (dir / "picture.png").string(), broken = (dir / "broken.png").string();
  ASSERT_TRUE(writePngFile(path, picture, error)) << error;
  { std::ofstream(broken) << "not a picture"; }

  test::RecordingBackend backend;
  TextureAtlas atlas(backend);
  EXPECT_FALSE(atlas.uploadOneReady()) << "nothing was asked for";
  Texture early("early", picture.size, path), plain("plain", picture.size, path);
  Texture bad("bad", {4, 4}, broken);
  atlas.prefetch(&bad);
  atlas.prefetch(&early);
  // Decoding runs on other threads: give it a while, one frame's call at a time.
  bool placed = false;
  for (int i = 0; i < 2000 && !placed; ++i) {
    placed = atlas.uploadOneReady();
    if (!placed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(placed);
  const int uploads = backend.updates;
  const std::vector<std::uint8_t> aheadTexels = backend.lastUpload;
  const AtlasRegion region = atlas.regionOf(&early);
  EXPECT_EQ(backend.updates, uploads) << "placed ahead: its first draw only looks it up";
  EXPECT_EQ(glm::ivec2(region.rect.z, region.rect.w), picture.size);
  atlas.regionOf(&plain);  // the same file read on the spot: premultiplied the same way
  EXPECT_EQ(backend.lastUpload, aheadTexels);

  // The file that cannot be decoded is never placed ahead; its first draw reports it.
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(atlas.uploadOneReady());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  LogCapture log;
  EXPECT_EQ(atlas.regionOf(&bad).rect, atlas.white().rect);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("broken.png"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qm
