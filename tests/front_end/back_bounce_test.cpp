// Back pressed twice in quick succession from any screen lands on the menu and stays there: the
// second press is the first one bounced. A Back on the menu itself, or one that comes well after
// the last, keeps its meaning and quits.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "front_end/mainu_menu_controller.h"
#include "front_end/menu_fixture.h"
#include "run/player_controller.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/runner_stands.h"

namespace qm::test {
namespace {

class BackBounceTest : public MenuFixture {
 protected:
  // A run under way: the runner walked in, and a tap started it.
  void startARun() {
    engine_.scenes().loadNow("gameplay");
    frame();
    ASSERT_NO_FATAL_FAILURE(waitUntilRunnerStands(engine_));
    pressAt({960, 540});
    releaseAt({960, 540});
    ASSERT_TRUE(InGameUIController::Static.get()->runUnderWay());
  }
  // Two Backs whose releases are `gap` seconds apart.
  void twoBacks(double gap) {
    key(Key::Escape);
    frames(framesIn(gap) - 2);
    key(Key::Escape);
  }
  MainuMenuController& menu() {
    return *object("MenuController").getComponent<MainuMenuController>();
  }
};

enum class From { Run, PauseMenu, ScoreCard, Store, Settings };

struct Pair {
  From from;
  double gap;  // seconds between the two releases
  const char* name;
};

void PrintTo(const Pair& pair, std::ostream* out) { *out << pair.name; }

class TwoQuickBacks : public BackBounceTest, public ::testing::WithParamInterface<Pair> {
 protected:
  void reach(From from) {
    switch (from) {
      case From::Run:
        return startARun();
      case From::PauseMenu:
        startARun();
        InGameUIController::Static.get()->pauseRun();
        frame();
        ASSERT_TRUE(InGameUIController::Static.get()->runPaused());
        return;
      case From::ScoreCard:
        startARun();
        InGameUIController::Static.get()->ongameEnded();
        seconds(0.5);
        return;
      case From::Store:
        open();
        openStore();
        ASSERT_TRUE(menu().isOnstoreMenu);
        return;
      case From::Settings:
        open();
        tap("MainMenu/SettingsBtn");
        seconds(0.6);
        ASSERT_TRUE(menu().isOnSettingsMenu);
        return;
    }
  }
};

TEST_P(TwoQuickBacks, EndOnTheMenuAndNeverQuit) {
  ASSERT_NO_FATAL_FAILURE(reach(GetParam().from));
  twoBacks(GetParam().gap);
  seconds(0.6);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
  EXPECT_FALSE(quitAsked());
  EXPECT_FALSE(menu().isOnstoreMenu);
  EXPECT_FALSE(menu().isOnSettingsMenu);
}

INSTANTIATE_TEST_SUITE_P(
    FromEveryScreen, TwoQuickBacks,
    ::testing::Values(Pair{From::Run, 0.1, "run_0_1s"}, Pair{From::Run, 0.3, "run_0_3s"},
                      Pair{From::PauseMenu, 0.1, "pause_menu_0_1s"},
                      Pair{From::PauseMenu, 0.3, "pause_menu_0_3s"},
                      Pair{From::ScoreCard, 0.1, "score_card_0_1s"},
                      Pair{From::ScoreCard, 0.3, "score_card_0_3s"},
                      Pair{From::Store, 0.1, "store_0_1s"}, Pair{From::Store, 0.3, "store_0_3s"},
                      Pair{From::Settings, 0.1, "settings_0_1s"},
                      Pair{From::Settings, 0.3, "settings_0_3s"}),
    [](const ::testing::TestParamInfo<Pair>& info) { return std::string(info.param.name); });

TEST_F(BackBounceTest, ABackOnTheMenuQuits) {
  open();
  key(Key::Escape);
  EXPECT_TRUE(quitAsked());
}

TEST_F(BackBounceTest, ABackWellAfterTheOneThatLeftTheRunQuits) {
  startARun();
  key(Key::Escape);
  frame();
  ASSERT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
  EXPECT_FALSE(quitAsked());
  seconds(0.6);
  key(Key::Escape);
  EXPECT_TRUE(quitAsked()) << "a Back 0.6 s after the menu shows";
}

TEST_F(BackBounceTest, AQuickBackAfterOneThatChangedNothingStillQuits) {
  // Only a Back that changed the screen makes the next one a bounce: the credits have no Back of
  // their own, so there Back quits at once, as it always did.
  open();
  tap("MainMenu/CreditsBtn");
  seconds(0.6);
  key(Key::Escape);
  EXPECT_TRUE(quitAsked());
}

}  // namespace
}  // namespace qm::test
