// The main menu's best distance, from the stored "bestDistance".
#include "front_end/menu_best_distance.h"

#include <gtest/gtest.h>

#include <optional>

#include "front_end/menu_fixture.h"

namespace qm {
namespace {

class MenuBest : public test::MenuFixture {};

TEST_F(MenuBest, ShowsTheStoredBestOnceThereIsOne) {
  struct Case {
    std::optional<int> stored;
    bool shown;
    const char* text;
  };
  const Case cases[] = {
      {std::nullopt, false, nullptr},  // a fresh install
      {0, false, nullptr},             // no run went anywhere
      {-3, false, nullptr},            // an odd store
      {1, true, "Best : 1"},
      {123456, true, "Best : 123456"},
  };
  for (const Case& c : cases) {
    if (c.stored) engine_.setInt("bestDistance", *c.stored);
    open();
    EXPECT_EQ(object("MainMenu/BestDistance").activeSelf(), c.shown) << c.stored.value_or(-99);
    if (c.text) {
      EXPECT_EQ(text("MainMenu/BestDistance/BestDistanceText"), c.text);
    }
  }
}

}  // namespace
}  // namespace qm
