// The not-enough-coins panel on several screen shapes: in the middle of what the player sees,
// over a dimmer that darkens the whole store behind it and is drawn over all of it.
#include <gtest/gtest.h>

#include <string>

#include "front_end/menu_fixture.h"
#include "platform/core/app_host.h"
#include "platform/render/renderer.h"
#include "support/screen_rects.h"

namespace qm::test {
namespace {

// Opens the store with an empty wallet, taps a purchase and checks the refusal panel once for each
// screen shape. The fixture sets the screen size and hidden edges in its constructor, before the
// test body opens the menu. Placement is then judged on the rectangles from screenRects, and
// layering on the renderers' sorting orders.
struct Shape {
  glm::ivec2 screen;
  SafeAreaInsets hidden;
  const char* name;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class InsufficientPanel : public MenuFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  // GetParam is static and already set when the fixture is constructed, so the base class can take
  // its size from it.
  InsufficientPanel() : MenuFixture(GetParam().screen) {
    engine_.host().setSafeAreaInsets(GetParam().hidden);
  }
  // Each inset moves the middle by half its size: 120 hidden on the left alone of a 2400 screen
  // puts it at 1260.
  glm::vec2 visibleCentre() const {
    const Shape& s = GetParam();
    return {(s.hidden.left + s.screen.x - s.hidden.right) / 2.0f,
            (s.hidden.bottom + s.screen.y - s.hidden.top) / 2.0f};
  }
  static glm::vec2 centre(const Rect& r) { return (r.min + r.max) / 2.0f; }
};

TEST_P(InsufficientPanel, IsCentredOverADimmedStore) {
  open({{"TotalCoins", 0}});
  openStore();
  tap("StoreMenu/BuyGun5Bullet");
  frame();
  ASSERT_TRUE(object("StoreMenu/insufficentCoins").activeSelf());
  ScreenRects rects = screenRects(engine_);
  const float shortSide = static_cast<float>(glm::min(GetParam().screen.x, GetParam().screen.y));

  glm::vec2 offset =
      centre(rects.at("StoreMenu/insufficentCoins/InsufficientPanelArt")) - visibleCentre();
  // The tolerance scales with the short side: 21.6 pixels at 1080.
  EXPECT_LT(glm::length(offset), 0.02f * shortSide)
      << "off the middle by " << offset.x << ", " << offset.y;

  const Rect& dimmer = rects.at("StoreMenu/insufficentCoins/InsufficientDimmer");
  EXPECT_TRUE(inside(rects.at("StoreMenu/StorePanelArt"), dimmer)) << "the store is dimmed whole";
  Renderer* dim = object("StoreMenu/insufficentCoins/InsufficientDimmer").getComponent<Renderer>();
  ASSERT_NE(dim, nullptr);
  EXPECT_GE(dim->drawnMaterial()->color().a, 0.5f);
  for (const char* piece : {"StoreMenu/StorePanelArt", "StoreMenu/ShieldRow", "StoreMenu/BuyMagnet",
                            "StoreMenu/Gun5Row", "StoreMenu/StoreBtnBack"})
    EXPECT_GT(dim->sortingOrder(), object(piece).getComponent<Renderer>()->sortingOrder())
        << "drawn over " << piece;
  // The dimmer sits between the store and the panel, so the panel itself is not darkened.
  EXPECT_LT(dim->sortingOrder(), object("StoreMenu/insufficentCoins/InsufficientPanelArt")
                                     .getComponent<Renderer>()
                                     ->sortingOrder());
}

// The names become test name suffixes, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, InsufficientPanel,
    ::testing::Values(Shape{{1920, 1080}, {}, "16_9"},
                      Shape{{2400, 1080}, {120, 0, 120, 60}, "20_9_with_a_cut_out"},
                      Shape{{1024, 768}, {}, "4_3"}, Shape{{2532, 1170}, {}, "19_5_9"}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::test
