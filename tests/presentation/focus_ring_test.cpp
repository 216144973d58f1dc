// The focus ring on the real menu and run scenes: the arrows or the d-pad move it between the
// buttons a tap could reach, Enter or A presses the one in it exactly as a tap would, and a
// touch or a click puts it away.
#include "presentation/focus_ring.h"

#include <gtest/gtest.h>

#include "front_end/mainu_menu_controller.h"
#include "front_end/menu_fixture.h"
#include "platform/ads/ad_system.h"
#include "platform/core/time.h"
#include "run/player_controller.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/runner_stands.h"

namespace qm {
namespace {

class Focus : public test::MenuFixture {
 protected:
  std::string inRing() {
    FocusRing* ring = FocusRing::Static.get();
    GameObject* focused = ring ? ring->focused() : nullptr;
    return focused ? pathOf(*focused) : "<none>";
  }
  void pad(PadButton b) {
    frame([b](Input& in) { in.padDown(b); });
    frame([b](Input& in) { in.padUp(b); });
  }
  MainuMenuController& menu() {
    return *object("MenuController").getComponent<MainuMenuController>();
  }
  bool ringShown() { return object("FocusRing/Ring").activeSelf(); }
  // The menu, once its buttons have risen into place.
  void openMenu() {
    open();
    seconds(1.5);
  }
};

TEST_F(Focus, TheFirstKeyBringsTheRingUpAndTheNextOnesMoveItAcrossTheMenu) {
  openMenu();
  EXPECT_FALSE(ringShown());
  key(Key::Down);
  EXPECT_EQ(inRing(), "MainMenu/PlayBtn") << "the first key only shows where the ring is";
  EXPECT_TRUE(ringShown());
  struct Move {
    Key key;
    const char* to;
  };
  const Move moves[] = {
      {Key::Down, "MainMenu/StoreBtn"},   {Key::Down, "MainMenu/CreditsBtn"},
      {Key::Down, "MainMenu/ExitBtn"},    {Key::Left, "MainMenu/MoreBtn"},
      {Key::Right, "MainMenu/ExitBtn"},   {Key::Right, "MainMenu/ReviewBtn"},
      {Key::Right, "MainMenu/ReviewBtn"},  // nothing further: the gear lies more above than right
      {Key::Up, "MainMenu/SettingsBtn"},  {Key::Up, "MainMenu/SettingsBtn"},  // nothing above
      {Key::Left, "MainMenu/PlayBtn"},
  };
  for (const Move& move : moves) {
    key(move.key);
    EXPECT_EQ(inRing(), move.to);
  }
  // The ring frames the button it is on.
  glm::vec3 ring = object("FocusRing/Ring").transform().position();
  glm::vec3 play = object("MainMenu/PlayBtn").transform().position();
  EXPECT_NEAR(ring.x, play.x, 1e-4f);
  EXPECT_NEAR(ring.y, play.y, 1e-4f);
  EXPECT_LT(ring.z, play.z) << "in front of it";
  // Its band runs round the button, rounded at the corners: the top side and its two corners
  // span more than the button.
  float across = object("FocusRing/Ring/Top").transform().lossyScale().x +
                 object("FocusRing/Ring/TopLeft").transform().lossyScale().x +
                 object("FocusRing/Ring/TopRight").transform().lossyScale().x;
  EXPECT_GT(across, object("MainMenu/PlayBtn").transform().lossyScale().x);
  EXPECT_NEAR(object("FocusRing/Ring/TopRight").transform().position().y,
              object("FocusRing/Ring/Top").transform().position().y +
                  object("FocusRing/Ring/Top").transform().lossyScale().y / 2 -
                  object("FocusRing/Ring/TopRight").transform().lossyScale().y / 2,
              1e-4f)
      << "a corner's outer edge meets the side's";

  // The d-pad moves it the same way; a click puts it away until the next key.
  pad(PadButton::DpadDown);
  EXPECT_EQ(inRing(), "MainMenu/StoreBtn");
  pressAt({5, 5});
  releaseAt({5, 5});
  EXPECT_FALSE(ringShown());
  EXPECT_EQ(inRing(), "<none>");
  key(Key::Down);
  EXPECT_EQ(inRing(), "MainMenu/StoreBtn") << "back where it was, not moved";
}

// Brought up while the menu is still rising into place, the ring is on the first button at
// once (the menu comes in whole, its buttons taking taps on the way) and rides in with it.
TEST_F(Focus, ARingBroughtUpDuringTheMenusEntranceSettlesOnItsFirstButton) {
  open();
  key(Key::Down);
  EXPECT_TRUE(ringShown());
  EXPECT_EQ(inRing(), "MainMenu/PlayBtn");
  seconds(1.5);
  EXPECT_EQ(inRing(), "MainMenu/PlayBtn");
  glm::vec3 ring = object("FocusRing/Ring").transform().position();
  glm::vec3 play = object("MainMenu/PlayBtn").transform().position();
  EXPECT_NEAR(ring.y, play.y, 1e-4f);
}

TEST_F(Focus, EnterPressesTheButtonInTheRingAsATapDoes) {
  openMenu();
  key(Key::Down);
  key(Key::Down);
  ASSERT_EQ(inRing(), "MainMenu/StoreBtn");
  frame([](Input& in) { in.keyDown(Key::Enter); });
  frame();  // the press goes in at the start of the frame after Enter
  EXPECT_EQ(face("MainMenu/StoreBtn"), "btn_store_pressed");
  EXPECT_FALSE(menu().isOnstoreMenu) << "a button acts on its release";
  frame([](Input& in) { in.keyUp(Key::Enter); });
  frame();
  EXPECT_TRUE(menu().isOnstoreMenu);
  EXPECT_EQ(face("MainMenu/StoreBtn"), "btn_store");
  seconds(0.6);
  // The store button slid away with the menu: the ring is on the first button of the store.
  EXPECT_EQ(inRing(), "StoreMenu/BuyShieldt");

  // The pad's A does it too: a purchase without the coins brings up the insufficient-coins panel,
  // and the ring goes straight to its close button.
  key(Key::Down);
  ASSERT_EQ(inRing(), "StoreMenu/BuyMagnet");
  pad(PadButton::A);
  frame();
  EXPECT_TRUE(object("StoreMenu/insufficentCoins").activeSelf());
  EXPECT_EQ(inRing(), "StoreMenu/insufficentCoins/CloseButton");
  // Closed, the ring is back on the button that brought the panel up.
  key(Key::Enter);
  frame();
  EXPECT_FALSE(object("StoreMenu/insufficentCoins").activeSelf());
  EXPECT_EQ(inRing(), "StoreMenu/BuyMagnet");

  // Leaving the store, the ring goes back to the store button that opened it, not to Play.
  key(Key::Escape);
  seconds(0.6);
  EXPECT_FALSE(menu().isOnstoreMenu);
  EXPECT_EQ(inRing(), "MainMenu/StoreBtn");
  // The same for the settings.
  key(Key::Right);
  key(Key::Up);
  ASSERT_EQ(inRing(), "MainMenu/SettingsBtn");
  key(Key::Enter);
  seconds(0.6);
  ASSERT_TRUE(menu().isOnSettingsMenu);
  EXPECT_NE(inRing(), "MainMenu/SettingsBtn");
  key(Key::Escape);
  seconds(0.6);
  EXPECT_EQ(inRing(), "MainMenu/SettingsBtn");
}

TEST_F(Focus, ThePausedRunAndItsScoreCardAreWorkedWithThePadAlone) {
  engine_.scenes().loadNow("gameplay");
  frame();
  ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine_));
  pad(PadButton::Start);  // starts the run
  ASSERT_EQ(PlayerController::currentState, PlayerStates::running);
  seconds(1.0);
  EXPECT_EQ(inRing(), "<none>") << "no ring over a run in play";

  pad(PadButton::Start);
  ASSERT_EQ(Time::timeScale(), 0.0f);
  frame();
  EXPECT_EQ(inRing(), "InGameUI/ResumeMenu/resumeBtn");
  key(Key::Left);
  EXPECT_EQ(inRing(), "InGameUI/ResumeMenu/HomeBtn");
  key(Key::Right);
  key(Key::Right);
  EXPECT_EQ(inRing(), "InGameUI/ResumeMenu/TryAgainBtn");
  key(Key::Up);
  EXPECT_EQ(inRing(), "InGameUI/ResumeMenu/SoundToggle");
  pad(PadButton::A);
  frame();
  EXPECT_EQ(stored("SoundVolume"), 0);
  EXPECT_FALSE(PlayerController::Static->isShieldOn);
  // The A that worked the menu raised no jump to carry into the run.
  EXPECT_FALSE(InGameUIController::Static->isJumpButtonPressed);
  key(Key::Down);  // the toggles sit side by side over the middle of the button row
  EXPECT_EQ(inRing(), "InGameUI/ResumeMenu/resumeBtn");
  pad(PadButton::A);
  frame();
  EXPECT_EQ(Time::timeScale(), 1.0f);

  InGameUIController::Static->ongameEnded();
  seconds(2.5);
  pad(PadButton::DpadRight);
  EXPECT_EQ(inRing(), "InGameUI/ScoreBoard/FinalScoreCard/TryAgainBtn");
}

// An Enter the ring had not yet turned into a press when a full-screen ad came up, or one whose
// press was down as it came up, is the ad's: the store button behind it neither acts during the
// ad nor once it has closed, and the ad still takes its own close taps. The ring works the menu
// again afterwards.
TEST_F(Focus, ARingPressNeverReachesAButtonBehindAFullScreenAd) {
  AdSettings quick;
  quick.latencySeconds = 0.001;
  quick.fillRate = 1.0;
  AdSystem& ads = AdSystem::install(engine_, quick, AdClock::UnscaledGameClock, 7);
  openMenu();
  key(Key::Down);
  key(Key::Down);
  ASSERT_EQ(inRing(), "MainMenu/StoreBtn");
  const AdRect close = closeButtonRect(engine_.screenSize());
  const glm::vec2 onClose = (close.min + close.max) / 2.0f;

  struct Case {
    const char* what;
    bool pressInBeforeTheAd;
    bool closeWithPadBack;
  };
  const Case cases[] = {{"Enter just before the ad", false, true},
                        {"the ring's press down as the ad opens", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ad = ads.network().createInterstitial("unit");
    ad->loadAd(AdRequest{});
    for (int i = 0; i < 60 && !ad->isLoaded(); ++i) frame();
    ASSERT_TRUE(ad->isLoaded());

    frame([](Input& in) { in.keyDown(Key::Enter); });
    if (c.pressInBeforeTheAd) {
      frame();
      ASSERT_EQ(face("MainMenu/StoreBtn"), "btn_store_pressed");
    }
    ad->show();
    frame();
    ASSERT_TRUE(ads.simulation().screen().fullScreen);
    frame([](Input& in) { in.keyUp(Key::Enter); });
    seconds(0.6);
    EXPECT_FALSE(menu().isOnstoreMenu) << "acted behind the ad";
    ASSERT_TRUE(ads.simulation().screen().fullScreen);

    if (c.closeWithPadBack) {
      pad(PadButton::Back);
    } else {
      pressAt(onClose);
      releaseAt(onClose);
    }
    EXPECT_FALSE(ads.simulation().screen().fullScreen) << "the ad's own close was not taken";
    seconds(0.6);
    EXPECT_FALSE(menu().isOnstoreMenu) << "acted once the ad had gone";
  }

  key(Key::Enter);
  frame();
  EXPECT_TRUE(menu().isOnstoreMenu);
}

}  // namespace
}  // namespace qm
