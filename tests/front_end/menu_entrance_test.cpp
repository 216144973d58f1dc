// The main menu's entrance on three screen shapes, frame by frame: it is over within half a
// second, no two of its pieces overlap in any frame, and a button takes a tap from the first
// frame it is wholly on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/mainu_menu_controller.h"
#include "front_end/menu_fixture.h"
#include "front_end/progress_keys.h"
#include "support/screen_rects.h"

namespace qm::test {
namespace {

const std::vector<std::string> kPieces = {
    "MainMenu/Tittle/TitleArt", "MainMenu/PlayBtn",     "MainMenu/StoreBtn",
    "MainMenu/CreditsBtn",      "MainMenu/SettingsBtn", "MainMenu/MoreBtn",
    "MainMenu/ReviewBtn",       "MainMenu/ExitBtn",     "MainMenu/BestDistance/BestPill",
    "Wallet/WalletArt"};

constexpr int kEntranceFrames = 30;  // half a second

class MenuEntranceTest : public MenuFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  MenuEntranceTest() : MenuFixture(GetParam()) {}

  // The scene as the player meets it, with a best distance so that its read-out shows too.
  void openFresh() {
    engine_.setInt(std::string(progress::kBestDistance), 420);
    engine_.scenes().loadNow("Mainmenu");
  }
  bool onScreen(const Rect& r) const {
    glm::vec2 screen(GetParam());
    return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y;
  }
};

TEST_P(MenuEntranceTest, IsOverInHalfASecondAndNoTwoPiecesEverOverlap) {
  openFresh();
  std::vector<ScreenRects> seen;
  for (int f = 0; f <= 2 * kEntranceFrames; ++f) {
    frame();
    seen.push_back(screenRects(engine_));
  }
  const ScreenRects& settled = seen.back();
  for (const std::string& piece : kPieces) ASSERT_TRUE(settled.count(piece)) << piece;
  for (std::size_t f = 0; f < seen.size(); ++f) {
    const ScreenRects& rects = seen[f];
    for (std::size_t a = 0; a < kPieces.size(); ++a)
      for (std::size_t b = a + 1; b < kPieces.size(); ++b) {
        auto ra = rects.find(kPieces[a]), rb = rects.find(kPieces[b]);
        if (ra == rects.end() || rb == rects.end()) continue;
        EXPECT_EQ(overlapArea(ra->second, rb->second), 0.0f)
            << kPieces[a] << " and " << kPieces[b] << " overlap at frame " << f;
      }
    if (static_cast<int>(f) < kEntranceFrames) continue;
    for (const std::string& piece : kPieces) {
      // Centres: the title pulses about its own.
      glm::vec2 now = (rects.at(piece).min + rects.at(piece).max) / 2.0f;
      glm::vec2 rest = (settled.at(piece).min + settled.at(piece).max) / 2.0f;
      EXPECT_NEAR(now.x, rest.x, 0.5f) << piece << " still moving at frame " << f;
      EXPECT_NEAR(now.y, rest.y, 0.5f) << piece << " still moving at frame " << f;
    }
  }
}

TEST_P(MenuEntranceTest, AButtonTakesATapFromTheFirstFrameItIsWhollyOnScreen) {
  // From the first drawn frame: before it the menu's start step has not framed the camera.
  for (int wait = 1; wait <= kEntranceFrames; ++wait) {
    SCOPED_TRACE("tapped " + std::to_string(wait) + " frames after the menu showed");
    openFresh();
    frames(wait);
    ScreenRects rects = screenRects(engine_);
    if (!rects.count("MainMenu/StoreBtn") || !onScreen(rects.at("MainMenu/StoreBtn"))) continue;
    tap("MainMenu/StoreBtn");
    auto* menu = object("MenuController").getComponent<MainuMenuController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isOnstoreMenu);
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeShapes, MenuEntranceTest,
                         ::testing::Values(glm::ivec2(1920, 1080), glm::ivec2(1024, 768),
                                           glm::ivec2(2532, 1170)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace qm::test
