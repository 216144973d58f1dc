// The menu scene on every landscape shape, with and without a safe area: the main menu, the
// credits and the store, each while in view, are drawn whole inside the safe area (read from
// the dumped screen rectangles); without insets the camera keeps the size the menu gave it.
#include "presentation/safe_area_fit.h"

#include <gtest/gtest.h>

#include "front_end/menu_fixture.h"
#include "support/screen_rects.h"

namespace qm {
namespace {

struct MenuShape {
  glm::ivec2 screen;
  SafeAreaInsets insets;
};

void PrintTo(const MenuShape& shape, std::ostream* out) {
  const SafeAreaInsets& in = shape.insets;
  *out << shape.screen.x << "x" << shape.screen.y << " inset " << in.left << "," << in.top << ","
       << in.right << "," << in.bottom;
}

class MenuInTheSafeArea : public test::MenuFixture,
                          public ::testing::WithParamInterface<MenuShape> {
 protected:
  MenuInTheSafeArea() : MenuFixture(GetParam().screen) {
    engine_.host().setSafeAreaInsets(GetParam().insets);
  }
  void expectInside(const std::string& prefix) {
    const SafeAreaInsets& in = GetParam().insets;
    Rect safe{{float(in.left), float(in.bottom)},
              glm::vec2(GetParam().screen) - glm::vec2(in.right, in.top)};
    int checked = 0;
    for (const auto& [path, rect] : test::screenRects(engine_)) {
      if (path.rfind(prefix, 0) != 0) continue;
      ++checked;
      EXPECT_TRUE(test::inside(rect, safe)) << path << " leaves the safe area";
    }
    EXPECT_GT(checked, 0) << prefix;
  }
};

TEST_P(MenuInTheSafeArea, EveryPanelInViewLiesInsideIt) {
  open();
  seconds(1.5);  // the menu's pieces have slid into place
  expectInside("MainMenu/");
  expectInside("Wallet/");
  tap("MainMenu/CreditsBtn");
  seconds(0.6);
  expectInside("CreditsMenu/");
  tap("CreditsMenu/CreditsBtnBack");
  seconds(0.6);
  openStore();
  expectInside("StoreMenu/");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuInTheSafeArea,
                         ::testing::Values(MenuShape{{1280, 1024}, {}}, MenuShape{{1024, 768}, {}},
                                           MenuShape{{1280, 800}, {}}, MenuShape{{800, 480}, {}},
                                           MenuShape{{1920, 1080}, {}}, MenuShape{{2340, 1080}, {}},
                                           MenuShape{{2520, 1080}, {}},
                                           MenuShape{{2400, 1080}, {132, 0, 132, 63}},
                                           MenuShape{{1920, 1080}, {0, 80, 0, 0}},
                                           MenuShape{{2048, 1536}, {0, 0, 0, 160}}));

class SafeAreaFitCamera : public test::MenuFixture {};

TEST_F(SafeAreaFitCamera, WithoutInsetsTheMenusSizeStandsAndWithThemTheCameraZoomsOutAndCentres) {
  open();
  Camera& camera = *object("Main Camera").getComponent<Camera>();
  EXPECT_FLOAT_EQ(camera.orthographicSize(), 4.5f);  // 16:9, as the menu sets it
  EXPECT_EQ(camera.transform().position(), glm::vec3(0, 0, -10));
  // A cut-out on the left: the 15-unit frame needs 15 / (1920 - 300) of the width per unit.
  engine_.host().setSafeAreaInsets({300, 0, 0, 0});
  frame();
  float size = 7.5f * 1080.0f / 1620.0f;
  EXPECT_NEAR(camera.orthographicSize(), size, 1e-4f);
  float unitsPerPixel = 2.0f * size / 1080.0f;
  EXPECT_NEAR(camera.transform().position().x, -150.0f * unitsPerPixel, 1e-4f);
  engine_.host().setSafeAreaInsets({});
  frame();
  EXPECT_FLOAT_EQ(camera.orthographicSize(), 4.5f);
  EXPECT_NEAR(camera.transform().position().x, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace qm
