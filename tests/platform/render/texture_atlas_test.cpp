#include "platform/render/texture_atlas.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/image_file.h"
#include "platform/render/recording_backend.h"
#include "platform/render/render_data_dir.h"
#include "platform/render/texture.h"
#include "support/temp_folder.h"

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

TEST(ShelfPacker, AMuchShorterBlockTakesAShelfOfItsOwnWhileThePageHasRoom) {
  // After a 128x200 block (a shelf of 202 rows), where the next block goes.
  struct Case {
    const char* what;
    glm::ivec2 page, block, at;
  };
  const Case cases[] = {
      {"much shorter: a shelf of its own", {256, 256}, {64, 40}, {0, 202}},
      {"much shorter, no room for a shelf: beside it", {256, 210}, {64, 40}, {130, 0}},
      {"a little shorter: beside it", {256, 256}, {64, 150}, {130, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShelfPacker packer(c.page);
    ASSERT_EQ(packer.allocate({128, 200}), glm::ivec2(0, 0));
    EXPECT_EQ(packer.allocate(c.block), c.at);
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

TEST_F(TextureAtlasTest, HalfPageTexturesSharePagesOfTheirOwnAndLargerOnesGetTheirOwnSize) {
  TextureAtlas atlas(backend_);
  atlas.white();
  ASSERT_EQ(backend_.pageSizes.size(), 1u);
  // Halves go to pages that take nothing smaller, so a pair leaves its page idle as a whole;
  // a smaller texture goes elsewhere even when the half page beside a half is free.
  AtlasRegion far = atlas.regionOf(&make("far", {1024, 512}));
  AtlasRegion small = atlas.regionOf(&make("small", {1024, 128}));
  AtlasRegion near = atlas.regionOf(&make("near", {1024, 512}));
  AtlasRegion ground = atlas.regionOf(&make("ground", {1024, 512}));
  EXPECT_EQ(far.page, near.page);
  EXPECT_NE(small.page, far.page);
  EXPECT_NE(ground.page, near.page);
  AtlasRegion strip = atlas.regionOf(&make("strip", {2048, 128}));
  EXPECT_EQ(backend_.pageSizes.back(), glm::ivec2(2048, 1026));
  EXPECT_EQ(strip.rect, glm::u16vec4(0, 0, 2048, 128));
  EXPECT_EQ(atlas.pageCount(), 4);
}

TEST_F(TextureAtlasTest, APageLongUndrawnIsGivenBackAndItsTextureUploadedAgainOnItsReturn) {
  TextureAtlas atlas(backend_, 256);
  Texture& old = make("old", {256, 256});
  Texture& live = make("live", {256, 256});
  atlas.white();
  const AtlasRegion oldRegion = atlas.regionOf(&old);
  const AtlasRegion liveRegion = atlas.regionOf(&live);
  ASSERT_EQ(atlas.pageCount(), 3);  // white's page, then one page each
  const std::size_t texels = atlas.pageTexels();
  for (int frame = 0; frame < TextureAtlas::kIdleFrames; ++frame) {
    atlas.beginFrame();
    atlas.regionOf(&live);
  }
  EXPECT_TRUE(backend_.deleted.empty()) << "given back before it was idle long enough";
  atlas.beginFrame();
  EXPECT_THAT(backend_.deleted, ::testing::ElementsAre(oldRegion.page));
  EXPECT_EQ(atlas.pageCount(), 2);
  EXPECT_EQ(atlas.pageTexels(), texels - 258 * 258);
  EXPECT_EQ(atlas.regionOf(&live).page, liveRegion.page);
  EXPECT_EQ(atlas.regionOf(nullptr).rect, atlas.white().rect);

  // The white block's page is kept however long nothing is drawn from it.
  for (int frame = 0; frame <= TextureAtlas::kIdleFrames; ++frame) atlas.beginFrame();
  EXPECT_EQ(atlas.pageCount(), 1);
  EXPECT_EQ(atlas.regionOf(nullptr).rect, atlas.white().rect);

  // The old texture comes back: uploaded again, into a page made for it.
  const int updates = backend_.updates;
  const AtlasRegion back = atlas.regionOf(&old);
  EXPECT_EQ(backend_.updates, updates + 1);
  EXPECT_EQ(backend_.pageSizes.size(), 4u);
  EXPECT_EQ(atlas.pageCount(), 2);
  EXPECT_EQ(glm::ivec2(back.rect.z, back.rect.w), glm::ivec2(256));
}

TEST_F(TextureAtlasTest, AfterASceneChangeNewTexturesLeaveTheHolesOfTheLastScenesPagesAlone) {
  // Sharp-edged textures, so that the white block's page is none of theirs: "menu" half fills
  // a page, and "next" would fit in the other half.
  struct Case {
    const char* what;
    bool sceneChanged;
    bool menuDrawnAgain;
    bool nextSharesMenusPage;
  };
  const Case cases[] = {
      {"the same scene", false, false, true},
      {"another scene", true, false, false},
      {"another scene that draws the menu's texture too", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::RecordingBackend backend;
    TextureAtlas atlas(backend, 256);
    atlas.white();
    Texture& menu = make("menu", {256, 100});
    Texture& next = make("next", {256, 100});
    menu.setFilterMode(TextureFilter::Point);
    next.setFilterMode(TextureFilter::Point);
    const AtlasRegion menuRegion = atlas.regionOf(&menu);
    ASSERT_EQ(atlas.pageCount(), 2);
    atlas.beginFrame();
    if (c.sceneChanged) atlas.sceneChanged();
    if (c.menuDrawnAgain) atlas.regionOf(&menu);
    EXPECT_EQ(atlas.regionOf(&next).page == menuRegion.page, c.nextSharesMenusPage);
    // A scene change also gives the white block a page of the new scene.
    EXPECT_EQ(atlas.pageCount(), 2 + int(c.sceneChanged) + int(!c.nextSharesMenusPage));
  }
}

TEST_F(TextureAtlasTest, TheWhiteBlockMovesOnWithTheScenesAndWhatTheLastOneLeftGoesSooner) {
  TextureAtlas atlas(backend_, 256);
  Texture missing("gone", {4, 4}, std::string("/nonexistent/gone.png"));
  LogCapture log;
  const AtlasRegion oldWhite = atlas.white();
  const AtlasRegion menu = atlas.regionOf(&make("menu", {256, 256}));
  EXPECT_EQ(atlas.regionOf(&missing).rect, oldWhite.rect);
  atlas.beginFrame();
  atlas.sceneChanged();
  const AtlasRegion newWhite = atlas.white();
  EXPECT_NE(newWhite.page, oldWhite.page);
  for (int frame = 1; frame < TextureAtlas::kLeftBehindFrames; ++frame) {
    atlas.beginFrame();
    atlas.white();
  }
  EXPECT_TRUE(backend_.deleted.empty());
  atlas.beginFrame();
  EXPECT_THAT(backend_.deleted, ::testing::UnorderedElementsAre(oldWhite.page, menu.page));
  EXPECT_EQ(atlas.white().page, newWhite.page);
  // A picture that cannot be read is drawn white in the new scene too, and is not tried again.
  const AtlasRegion stillWhite = atlas.regionOf(&missing);
  EXPECT_EQ(stillWhite.page, newWhite.page);
  EXPECT_EQ(stillWhite.rect, newWhite.rect);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(TextureAtlasTest, ABackdropPlacedAheadOfItsLookReplacesTheShownOneOnlyOnceDrawn) {
  // The next world look's backdrop is placed while the current one still shows: it waits
  // unreplaced however long the look change takes, and the current one goes soon after the
  // next is drawn in its stead.
  TextureAtlas atlas(backend_, 256);
  atlas.white();
  Texture& shown = make("shown", {256, 256});
  Texture& next = make("next", {256, 256});
  const PageId shownPage = atlas.regionOf(&shown).page;
  atlas.beginFrame();
  const PageId nextPage = atlas.regionOf(&next).page;  // an upload ahead of its look
  ASSERT_NE(nextPage, shownPage);
  for (int frame = 0; frame < 2 * TextureAtlas::kLeftBehindFrames; ++frame) {
    atlas.beginFrame();
    atlas.regionOf(&shown);
  }
  EXPECT_TRUE(backend_.deleted.empty()) << "the look read ahead was given back before it showed";
  for (int frame = 0; frame < TextureAtlas::kLeftBehindFrames; ++frame) {
    atlas.beginFrame();
    atlas.regionOf(&next);
  }
  EXPECT_TRUE(backend_.deleted.empty());
  atlas.beginFrame();
  EXPECT_THAT(backend_.deleted, ::testing::ElementsAre(shownPage));
  EXPECT_EQ(atlas.regionOf(&next).page, nextPage);
}

TEST_F(TextureAtlasTest, WithoutFramesCountedPagesAreKept) {
  TextureAtlas atlas(backend_, 256);
  atlas.regionOf(&make("a", {256, 256}));
  atlas.regionOf(&make("b", {256, 256}));
  atlas.regionOf(&make("c", {256, 256}));
  EXPECT_EQ(atlas.pageCount(), 4);
  EXPECT_EQ(backend_.clears, 0);
}

// Decoding runs on other threads: gives it a while, one frame's call at a time.
bool uploadOneOnceDecoded(TextureAtlas& atlas) {
  for (int i = 0; i < 2000; ++i) {
    if (atlas.uploadOneReady()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(TextureAtlas, APrefetchedFileIsPlacedAsIfReadOnItsFirstDraw) {
  namespace fs = std::filesystem;
  const test::TempFolder dir("prefetch");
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
}

TEST(TextureAtlas, APrefetchedPictureIsUploadedAheadOnceReadAndItsFirstDrawUploadsNothing) {
  namespace fs = std::filesystem;
  const test::TempFolder dir("ahead");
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
  ASSERT_TRUE(uploadOneOnceDecoded(atlas));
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
}

TEST(TextureAtlas, PicturesReadAheadForTheNextSceneWaitForItInPagesOfTheirOwn) {
  // Read while one scene shows, for the next: kept apart from this scene's pages (so that these
  // can go as a whole later), however many frames this scene lasts. When the next scene comes
  // they are its own pages, idle only from its start.
  const test::RenderDataDir data;
  data.writeTexture("panel", {2, 2});
  const std::string path = data.path("textures/panel.png");
  ASSERT_TRUE(std::filesystem::is_regular_file(path));

  constexpr int kIdle = TextureAtlas::kIdleFrames;
  struct Case {
    const char* what;
    ReadAheadFor whom;
    int drawnAtFrame;    // of the next scene; -1: never
    int givenBackAfter;  // frames of the next scene; -1: kept
  };
  const Case cases[] = {
      {"for the next scene, drawn late in it", ReadAheadFor::NextScene, kIdle - 1, -1},
      {"for the next scene, never drawn", ReadAheadFor::NextScene, -1, kIdle + 1},
      // In the page of what the last scene showed, which goes with it.
      {"for this scene", ReadAheadFor::ThisScene, -1, TextureAtlas::kLeftBehindFrames + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::RecordingBackend backend;
    TextureAtlas atlas(backend, 256);
    // Sharp-edged pictures, so that the white block's page is none of theirs.
    std::vector<std::uint8_t> texels(2 * 2 * 4, 255);
    Texture shown("shown", {2, 2}, texels), panel("panel", {2, 2}, path);
    shown.setFilterMode(TextureFilter::Point);
    panel.setFilterMode(TextureFilter::Point);
    const PageId shownPage = atlas.regionOf(&shown).page;
    atlas.prefetch(&panel, c.whom);
    ASSERT_TRUE(uploadOneOnceDecoded(atlas));
    const bool ownPage = c.whom == ReadAheadFor::NextScene;
    ASSERT_EQ(backend.pageSizes.size(), ownPage ? 3u : 2u);
    const PageId panelPage = ownPage ? 3 : shownPage;
    auto givenBack = [&] {
      return std::find(backend.deleted.begin(), backend.deleted.end(), panelPage) !=
             backend.deleted.end();
    };
    for (int frame = 0; frame < 3 * kIdle; ++frame) {
      atlas.beginFrame();
      atlas.regionOf(&shown);
    }
    EXPECT_FALSE(givenBack()) << "given back while its scene was still to come or on screen";

    atlas.sceneChanged();
    atlas.white();  // placed anew for the new scene
    const int uploads = backend.updates;
    int givenBackAt = -1;
    for (int frame = 1; frame <= kIdle + TextureAtlas::kLeftBehindFrames && givenBackAt < 0;
         ++frame) {
      atlas.beginFrame();
      atlas.white();
      if (frame == c.drawnAtFrame) atlas.regionOf(&panel);
      if (givenBack()) givenBackAt = frame;
    }
    EXPECT_EQ(givenBackAt, c.givenBackAfter);
    if (c.drawnAtFrame >= 0) {
      EXPECT_EQ(backend.updates, uploads) << "its draw uploaded it again";
    }
  }
}

}  // namespace
}  // namespace qm
