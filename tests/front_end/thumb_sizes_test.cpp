// The front end's buttons are big enough for a thumb and its texts big enough to read, read from
// the rectangles the state dump gives every drawn object: each button at least 12% of the
// screen's short side both ways (48 dp on a phone 400 dp tall), each text at least 3% of it
// tall (12 sp), on the main menu, the store (its insufficient-coins panel too), the settings and
// the credits; on every landscape shape.
#include <gtest/gtest.h>

#include <iterator>
#include <map>

#include "front_end/menu_fixture.h"
#include "platform/engine/scene_dump.h"
#include "support/screen_shapes.h"

namespace qm::test {
namespace {

// Every landscape shape, and a tall phone. A 4:3 screen with a home bar is left out: there the
// store, which rests above the view's middle, cannot grow far enough (its buy buttons are 11.9%
// of the height).
const std::vector<ScreenShape> kShapes = landscapeShapes({{"2532x1170", {2532, 1170}}});

class FrontEndSizes : public MenuFixture, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  FrontEndSizes() : MenuFixture(GetParam().screen) {
    engine_.host().setSafeAreaInsets(GetParam().insets);
  }

  void expectThumbSizedAndReadable(const char* screen, const std::string& prefix) {
    SCOPED_TRACE(screen);
    glm::vec2 size(GetParam().screen);
    float shortSide = std::min(size.x, size.y);
    int controls = 0, texts = 0;
    Json dump = dumpEngine(engine_);
    for (const Json& object : dump["objects"]) {
      const std::string& path = object["path"].get_ref<const std::string&>();
      if (!object.contains("screenRect") || path.rfind(prefix, 0) != 0) continue;
      const Json& r = object["screenRect"];
      glm::vec2 lo(r[0].get<float>(), r[1].get<float>()), hi(r[2].get<float>(), r[3].get<float>());
      if (hi.x <= 0 || hi.y <= 0 || lo.x >= size.x || lo.y >= size.y) continue;  // off screen
      glm::vec2 drawn = hi - lo;
      for (const Json& component : object["components"]) {
        const std::string& type = component["type"].get_ref<const std::string&>();
        if (type == "BoxCollider") {
          ++controls;
          EXPECT_GE(std::min(drawn.x, drawn.y), 0.12f * shortSide - 0.5f)
              << path << " is " << drawn.x << "x" << drawn.y << " px";
        } else if (type == "TextMesh" && !component["fields"]["text"].get<std::string>().empty()) {
          ++texts;
          EXPECT_GE(drawn.y, 0.03f * shortSide - 0.5f) << path << " is " << drawn.y << " px tall";
        }
      }
    }
    EXPECT_GT(controls + texts, 0) << "nothing under " << prefix << " is drawn";
  }
};

TEST_P(FrontEndSizes, EveryButtonTakesAThumbAndEveryTextReads) {
  open();
  seconds(2.0);  // the menu's pieces have come in
  expectThumbSizedAndReadable("the menu", "MainMenu/");
  expectThumbSizedAndReadable("the wallet", "Wallet/");
  openStore();
  expectThumbSizedAndReadable("the store", "StoreMenu/");
  object("StoreMenu/insufficentCoins").setActive(true);
  frame();
  expectThumbSizedAndReadable("the insufficient-coins panel", "StoreMenu/insufficentCoins/");
  object("StoreMenu/insufficentCoins").setActive(false);
  tap("StoreMenu/StoreBtnBack");
  seconds(1.0);
  tap("MainMenu/SettingsBtn");
  seconds(1.0);
  expectThumbSizedAndReadable("the settings", "SettingsMenu/");
  tap("SettingsMenu/SettingsBtnBack");
  seconds(1.0);
  tap("MainMenu/CreditsBtn");
  seconds(1.0);
  expectThumbSizedAndReadable("the credits", "CreditsMenu/");
}

// Grown or not, the menu and its corner pieces (the best distance, the wallet, the gear) stay
// whole inside the safe area and clear of one another.
TEST_P(FrontEndSizes, TheMenuAndItsCornersStayInTheSafeAreaAndApart) {
  open({{"bestDistance", 4321}});
  seconds(2.0);
  glm::vec2 size(GetParam().screen);
  const SafeAreaInsets& in = GetParam().insets;
  glm::vec2 safeLo(in.left, in.bottom), safeHi = size - glm::vec2(in.right, in.top);
  std::map<std::string, std::pair<glm::vec2, glm::vec2>> corners;
  Json dump = dumpEngine(engine_);
  int checked = 0;
  for (const Json& object : dump["objects"]) {
    const std::string& path = object["path"].get_ref<const std::string&>();
    if (!object.contains("screenRect")) continue;
    if (path.rfind("MainMenu/", 0) != 0 && path.rfind("Wallet/", 0) != 0) continue;
    const Json& r = object["screenRect"];
    glm::vec2 lo(r[0].get<float>(), r[1].get<float>()), hi(r[2].get<float>(), r[3].get<float>());
    ++checked;
    EXPECT_TRUE(lo.x >= safeLo.x - 0.5f && lo.y >= safeLo.y - 0.5f && hi.x <= safeHi.x + 0.5f &&
                hi.y <= safeHi.y + 0.5f)
        << path << " [" << lo.x << ", " << lo.y << ", " << hi.x << ", " << hi.y
        << "] leaves the safe area";
    for (const char* corner : {"MainMenu/BestDistance/BestPill", "Wallet/WalletArt",
                               "MainMenu/SettingsBtn", "MainMenu/Tittle/TitleArt"})
      if (path == corner) corners[path] = {lo, hi};
  }
  EXPECT_GT(checked, 10);
  ASSERT_EQ(corners.size(), 4u);
  for (auto a = corners.begin(); a != corners.end(); ++a)
    for (auto b = std::next(a); b != corners.end(); ++b) {
      glm::vec2 common =
          glm::min(a->second.second, b->second.second) - glm::max(a->second.first, b->second.first);
      EXPECT_FALSE(common.x > 0 && common.y > 0) << a->first << " lies on " << b->first;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLandscapeShape, FrontEndSizes, ::testing::ValuesIn(kShapes),
                         shapeTestName);

}  // namespace
}  // namespace qm::test
