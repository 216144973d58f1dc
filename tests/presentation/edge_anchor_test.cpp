// The store's and the credits' Back buttons keep to the safe area's left edge on every shape:
// as far from it, for the screen's height, as on a 16:9 screen, and never under a cut-out.
#include "presentation/edge_anchor.h"

#include <gtest/gtest.h>

#include "front_end/menu_fixture.h"
#include "platform/engine/scene_dump.h"

namespace qm::test {
namespace {

struct Seen {
  float gapForHeight;  // the button's distance from the safe area's left edge / screen height
  bool insideSafeArea;
};

// The menu on a screen of `size` with `insets`, its panels opened by tapping their buttons.
class MenuOn : public MenuFixture {
 public:
  MenuOn(glm::ivec2 size, SafeAreaInsets insets) : MenuFixture(size), insets_(insets) {
    engine_.host().setSafeAreaInsets(insets);
    open();
    seconds(2.0);
  }
  void TestBody() override {}

  // The Back button `back` once the panel `opener` opens has come in.
  Seen backButton(const std::string& opener, const std::string& back) {
    tap(opener);
    seconds(1.0);
    glm::vec2 size(engine_.screenSize());
    Json dump = dumpEngine(engine_);
    for (const Json& object : dump["objects"])
      if (object["path"] == back && object.contains("screenRect")) {
        const Json& r = object["screenRect"];
        glm::vec2 lo(r[0].get<float>(), r[1].get<float>()),
            hi(r[2].get<float>(), r[3].get<float>());
        glm::vec2 safeLo(insets_.left, insets_.bottom);
        glm::vec2 safeHi = size - glm::vec2(insets_.right, insets_.top);
        bool inside = lo.x >= safeLo.x - 0.5f && lo.y >= safeLo.y - 0.5f &&
                      hi.x <= safeHi.x + 0.5f && hi.y <= safeHi.y + 0.5f;
        return {(lo.x - safeLo.x) / size.y, inside};
      }
    ADD_FAILURE() << back << " is not drawn";
    return {-1.0f, false};
  }

 private:
  SafeAreaInsets insets_;
};

Seen backButtonOn(glm::ivec2 size, SafeAreaInsets insets, const std::string& opener,
                  const std::string& back) {
  return MenuOn(size, insets).backButton(opener, back);
}

TEST(EdgeAnchor, TheBackButtonsKeepToTheLeftEdgeOnEveryWideShape) {
  for (auto [opener, back] : {std::pair{"MainMenu/StoreBtn", "StoreMenu/StoreBtnBack"},
                              std::pair{"MainMenu/CreditsBtn", "CreditsMenu/CreditsBtnBack"}}) {
    SCOPED_TRACE(back);
    Seen at169 = backButtonOn({1920, 1080}, {}, opener, back);
    ASSERT_GT(at169.gapForHeight, 0.0f);
    for (glm::ivec2 wide :
         {glm::ivec2(2400, 1080), glm::ivec2(2520, 1080), glm::ivec2(2532, 1170)}) {
      SCOPED_TRACE(testing::Message() << wide.x << "x" << wide.y);
      Seen seen = backButtonOn(wide, {}, opener, back);
      EXPECT_NEAR(seen.gapForHeight, at169.gapForHeight, 0.005f) << "it floats in from the edge";
    }
    Seen cutOut = backButtonOn({2400, 1080}, {120, 0, 120, 60}, opener, back);
    EXPECT_TRUE(cutOut.insideSafeArea);
    // A little further in: with the cut-outs the view is larger and the button grows with it.
    EXPECT_NEAR(cutOut.gapForHeight, at169.gapForHeight, 0.01f);
  }
}

}  // namespace
}  // namespace qm::test
