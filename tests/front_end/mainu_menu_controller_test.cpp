// The main menu of the real scene: buttons, panel moves, the Back key, the camera fitted to the
// screen's shape, the store links and the start of a run.
#include "front_end/mainu_menu_controller.h"

#include <gtest/gtest.h>

#include "front_end/menu_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace qm {
namespace {

// Plays the menu as a player would, with touches, keys and stepped frames, and then reads panel
// positions, button faces, flags and the host's requests. Most tests begin with open(), which
// loads the scene and runs its start step, and let 0.6 s pass before they read where a panel came
// to rest. Flags are read straight after the release, because they change before the slide is
// over. Two parameterised suites repeat one check over several menu states and over several screen
// shapes.
class Menu : public test::MenuFixture {
 protected:
  MainuMenuController& menu() {
    return *object("MenuController").getComponent<MainuMenuController>();
  }
  static void expectAt(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
  }
};

TEST_F(Menu, StartPulsesTheTitleAndRunsTheClockAgain) {
  Time::setTimeScale(0.0f);  // as a paused run leaves it
  open();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Exactly one tween: a second on the same object would mean the pulse had been started twice.
  EXPECT_EQ(Tween::count(object("MainMenu/Tittle")), 1);
  glm::vec3 rest = object("MainMenu/Tittle").transform().localScale();
  bool grew = false;
  // The peak can fall on any frame of the pulse, so every frame is sampled and a single reading
  // more than 0.1 above the starting scale is enough.
  for (int i = 0; i < 60; ++i) {
    frame();
    grew = grew || object("MainMenu/Tittle").transform().localScale().x > rest.x + 0.1f;
  }
  EXPECT_TRUE(grew);
  EXPECT_EQ(Tween::count(object("MainMenu/Tittle")), 1);  // still pulsing
}

TEST_F(Menu, CreditsAndStoreSlideInAndOut) {
  open();
  tap("MainMenu/CreditsBtn");
  seconds(0.6);
  expectAt(at("CreditsMenu"), {0, 0, 0});
  // The main panel makes way to the left for the credits but to the right, at x 20, for the store.
  expectAt(at("MainMenu"), {-20, 0, 0});
  tap("CreditsMenu/CreditsBtnBack");
  seconds(0.6);
  expectAt(at("CreditsMenu"), {-20, 0, 0});
  expectAt(at("MainMenu"), {0, 0.5f, 0});

  tap("MainMenu/StoreBtn");
  EXPECT_TRUE(menu().isOnstoreMenu);
  seconds(0.6);
  expectAt(at("StoreMenu"), {0, 1, 0});
  expectAt(at("MainMenu"), {20, 0, 0});
  tap("StoreMenu/StoreBtnBack");
  EXPECT_FALSE(menu().isOnstoreMenu);
  seconds(0.6);
  // The store parks at x 50, farther out than the credits panel's -20.
  expectAt(at("StoreMenu"), {50, 0, 0});
  expectAt(at("MainMenu"), {0, 0.5f, 0});
}

TEST_F(Menu, BackLeavesTheStoreAndThenQuits) {
  open();
  openStore();
  key(Key::Escape);
  EXPECT_FALSE(quitAsked());
  // The first Escape is spent on closing the store; only the second, with the flag already
  // cleared, reaches the quit.
  EXPECT_FALSE(menu().isOnstoreMenu);
  seconds(0.6);
  expectAt(at("StoreMenu"), {50, 0, 0});
  expectAt(at("MainMenu"), {0, 0.5f, 0});
  key(Key::Escape);
  EXPECT_TRUE(quitAsked());
}

class MenuBack : public Menu, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuBack, QuitsOutsideTheStore) {
  open();
  const std::string state = GetParam();
  // The "menu" state matches neither line, so there Escape meets the untouched main panel.
  if (state == "credits") tap("MainMenu/CreditsBtn");
  if (state == "loading") tap("MainMenu/PlayBtn");
  // After 0.3 s a panel is still sliding, and the run that Play starts a second later has not yet
  // replaced the menu.
  seconds(0.3);
  // Down and up go into separate frames to show that the quit comes with the release and not with
  // the press.
  frame([](Input& in) { in.keyDown(Key::Escape); });
  EXPECT_FALSE(quitAsked());
  frame([](Input& in) { in.keyUp(Key::Escape); });
  EXPECT_TRUE(quitAsked());
  EXPECT_FALSE(menu().isOnstoreMenu);
}

INSTANTIATE_TEST_SUITE_P(States, MenuBack, ::testing::Values("menu", "credits", "loading"));

TEST_F(Menu, APressShowsThePressedFaceAndClicksAndTheReleaseActs) {
  open();
  AudioSource* click = object("SoundPlayer/Effects1").getComponent<AudioSource>();
  pressAt(pointOn("MainMenu/StoreBtn"));
  EXPECT_EQ(face("MainMenu/StoreBtn"), "btn_store_pressed");
  EXPECT_TRUE(click->isPlaying());
  EXPECT_FALSE(menu().isOnstoreMenu);
  releaseAt(pointOn("MainMenu/StoreBtn"));
  EXPECT_EQ(face("MainMenu/StoreBtn"), "btn_store");
  EXPECT_TRUE(menu().isOnstoreMenu);
  // The controller keeps the object's bare name, not the path used to look it up.
  EXPECT_EQ(menu().hitObjName, "StoreBtn");
}

TEST_F(Menu, PressOnAButtonAndReleaseOffItRestoresItsFaceAndDoesNothing) {
  open();
  pressAt(pointOn("MainMenu/PlayBtn"));
  releaseAt({5, 5});  // the sky: no collider
  EXPECT_EQ(face("MainMenu/PlayBtn"), "btn_play");
  // Longer than the second between a tap on Play and its load, so a load started by this press
  // would have shown by now.
  seconds(1.5);
  EXPECT_FALSE(engine_.scenes().loadPending());
  expectAt(at("MainMenu"), {0, 0.5f, 0});
}

TEST_F(Menu, APressAndAReleaseInOneFrameActFirstAndThenShowThePressedFace) {
  open();
  glm::vec2 p = pointOn("MainMenu/StoreBtn");
  // With both events in one frame the release is handled before the press: the store opens, and
  // then the press puts on a face that no release has yet taken off.
  frame([p](Input& in) {
    in.mouseDown(p);
    in.mouseUp(p);
  });
  EXPECT_TRUE(menu().isOnstoreMenu);
  EXPECT_EQ(face("MainMenu/StoreBtn"), "btn_store_pressed");
  seconds(0.6);
  EXPECT_EQ(face("MainMenu/StoreBtn"), "btn_store_pressed");  // until the next release
  // The release that restores the store button's face may land on another button, here the store's
  // own Back.
  tap("StoreMenu/StoreBtnBack");
  EXPECT_EQ(face("MainMenu/StoreBtn"), "btn_store");
}

TEST_F(Menu, TheTouchThatSkipsTheSplashDoesNotActOnTheMenuWhenItLifts) {
  engine_.scenes().loadNow("splash");
  frame();
  const glm::vec2 centre{960, 540};  // over the store button once the menu shows
  frame([centre](Input& in) { in.mouseDown(centre); });
  // The press alone has already brought in the menu; the rest means nothing unless the lift
  // arrives there.
  ASSERT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
  frame([centre](Input& in) { in.mouseUp(centre); });
  EXPECT_FALSE(menu().isOnstoreMenu);
  EXPECT_EQ(face("MainMenu/StoreBtn"), "btn_store");
  tap("MainMenu/StoreBtn");  // the next real tap works
  EXPECT_TRUE(menu().isOnstoreMenu);
}

TEST_F(Menu, PlaySlidesTheLoadingPanelInAndLoadsTheRunInTheBackgroundASecondLater) {
  engine_.scenes().setWaitForBackgroundLoads(true);  // as headless runs do: no race with the clock
  open();
  tap("MainMenu/PlayBtn");
  seconds(0.6);
  expectAt(at("LoadingMenu"), {0, 1, 0});
  expectAt(at("MainMenu"), {-20, 0, 0});
  // About 0.95 s after the tap, just short of the second; the further 0.1 s below carries it past.
  seconds(0.35);
  EXPECT_FALSE(engine_.scenes().loadPending());
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
  seconds(0.1);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "gameplay");
}

TEST_F(Menu, ExitQuits) {
  open();
  tap("MainMenu/ExitBtn");
  EXPECT_TRUE(quitAsked());
}

// Back in the credits or the store, then a second tap on the same spot at once or a moment
// later, as an impatient thumb does: it never lands on Exit.
TEST_F(Menu, TwoQuickTapsOnBackNeverQuit) {
  for (auto [open_, back] : {std::pair{"MainMenu/CreditsBtn", "CreditsMenu/CreditsBtnBack"},
                             std::pair{"MainMenu/StoreBtn", "StoreMenu/StoreBtnBack"}}) {
    // The second tap falls before the panels have moved far, in the middle of the slide, and after
    // it has ended.
    for (double wait : {0.0, 0.2, 0.6}) {
      SCOPED_TRACE(testing::Message() << back << " then again after " << wait << " s");
      open();
      tap(open_);
      seconds(0.6);
      // Taken before the first tap, since the button slides away afterwards and a later lookup
      // would follow it.
      glm::vec2 spot = pointOn(back);
      tap(back);
      seconds(wait);
      pressAt(spot);
      releaseAt(spot);
      EXPECT_FALSE(quitAsked());
    }
  }
}

TEST_F(Menu, TheTwoStoreButtonsOpenTheirPagesThroughTheHost) {
  open();
  tap("MainMenu/MoreBtn");
  tap("MainMenu/ReviewBtn");
  EXPECT_EQ(urls(), (std::vector<std::string>{
                        "https://play.google.com/store/apps/developer?id=Norrowfield+Works",
                        "https://play.google.com/store/apps/details?id=com.norrowfield.quillmarsh",
                    }));
  seconds(0.5);  // the menu's entrance is over; the links moved nothing
  expectAt(at("MainMenu"), {0, 0.5f, 0});
}

// The orthographic size for the screen's shape; shapes without a size keep the scene's.
struct ScreenCase {
  glm::ivec2 screen;
  float size;
};

// The screen's shape goes in through the constructor because the fixture builds its engine there.
class MenuCamera : public test::MenuFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  MenuCamera() : MenuFixture(GetParam().screen) {}
};

constexpr float kSceneSize = 3.25f;  // set before the start step, to tell "kept" from "set"

TEST_P(MenuCamera, FitsTheScreensShape) {
  engine_.scenes().loadNow("Mainmenu");
  Camera* camera = object("Main Camera").getComponent<Camera>();
  // Loading does not run the start step that fits the camera, so this value stands until the frame
  // below.
  camera->setOrthographicSize(kSceneSize);
  frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize(), GetParam().size);
}

// 5:3 lies between 16:10 and 16:9 and still keeps the scene's size, so the size goes with
// particular shapes and not with a range of ratios.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuCamera,
                         ::testing::Values(ScreenCase{{1920, 1080}, 4.5f},  // 16:9
                                           ScreenCase{{1280, 720}, 4.5f},
                                           ScreenCase{{1280, 800}, 5.0f},         // 16:10, as 8:5
                                           ScreenCase{{1024, 768}, 6.0f},         // 4:3
                                           ScreenCase{{960, 640}, 5.0f},          // 3:2
                                           ScreenCase{{1280, 1024}, 6.0f},        // 5:4
                                           ScreenCase{{2160, 1080}, kSceneSize},  // 2:1
                                           ScreenCase{{2280, 1080}, kSceneSize},  // 19:9
                                           ScreenCase{{800, 480}, kSceneSize}));  // 5:3

}  // namespace
}  // namespace qm
