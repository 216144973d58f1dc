// The ad wrapper as the shipped scenes carry it: it comes with the splash, stays alone through
// every later load, and its interstitial covers the score card of a real run until the player
// closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ad_mob.h"
#include "ads/testing.h"
#include "front_end/menu_fixture.h"
#include "platform/ads/ad_system.h"
#include "platform/ads/eventually.h"
#include "platform/core/log.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm::test {
namespace {

class AdMobInTheGame : public MenuFixture {
 protected:
  AdMobInTheGame() {
    AdMob::o.reset();
    AdSettings settings;
    settings.latencySeconds = 0.05;
    settings.fillRate = 1.0;
    ads_ = &AdSystem::install(engine_, settings);
    engine_.scenes().setWaitForBackgroundLoads(true);
  }

  SimulatedAdNetwork& network() { return ads_->simulation(); }
  int interstitialLoads() {
    return network().counts().loads[static_cast<std::size_t>(AdKind::Interstitial)];
  }
  int wrappers() {
    int count = 0;
    for (const auto& o : engine_.world().objects())
      count += !o->destroyRequested() && o->getComponent<AdMob>() != nullptr;
    return count;
  }
  // Loads a scene the way a button does, and runs its start steps.
  void load(const std::string& scene) {
    engine_.scenes().loadScene(scene);
    frames(2);
    ASSERT_EQ(engine_.scenes().activeSceneName(), scene);
  }
  void tapAt(glm::vec2 p) {
    pressAt(p);
    releaseAt(p);
  }
  glm::vec2 closeButton() {
    AdRect close = closeButtonRect(engine_.screenSize());
    return (close.min + close.max) / 2.0f;
  }

  // From the splash through the menu into a run that ends by itself, until the run-end
  // interstitial is on the screen.
  void playARunToItsEndAd() {
    engine_.scenes().loadNow("splash");
    frame();
    pressAt({960, 540});  // the touch that skips the splash
    releaseAt({960, 540});
    ASSERT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
    tap("MainMenu/PlayBtn");
    seconds(1.2);
    ASSERT_EQ(engine_.scenes().activeSceneName(), "gameplay");
    ASSERT_TRUE(eventually([&] {
      auto ad = AdMob::o.get()->interstitial();
      return ad && ad->isLoaded();
    }));

    // The runner walks in and stands; a press starts the run, and without a jump it soon ends.
    seconds(4.0);
    tapAt({960, 540});
    InGameUIController* hud = InGameUIController::Static.get();
    ASSERT_NE(hud, nullptr);
    for (int i = 0; i < 60 * 60 && !hud->isGamedEnded; ++i) frame();
    ASSERT_TRUE(hud->isGamedEnded) << "the idle runner is still alive after a minute";
    EXPECT_TRUE(network().screen().fullScreen);
    EXPECT_FALSE(log_.contains("Interstitial is not ready yet"));
    EXPECT_TRUE(
        eventually([&] { return log_.contains("HandleInterstitialOpened event received"); }));
  }

  LogCapture log_;
  AdSystem* ads_ = nullptr;
};

TEST_F(AdMobInTheGame, TheSplashsWrapperIsTheOnlyOneThroughEverySceneLoad) {
  engine_.scenes().loadNow("splash");
  frame();
  AdMob* first = AdMob::o.get();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->gameObject().getComponent<testing>(), nullptr);
  EXPECT_EQ(network().counts().initializations, 1);

  for (const char* scene : {"Mainmenu", "gameplay", "Mainmenu", "splash", "Mainmenu"}) {
    SCOPED_TRACE(scene);
    load(scene);
    EXPECT_EQ(wrappers(), 1);
    EXPECT_EQ(AdMob::o.get(), first);
  }
  // Only the splash brings a wrapper, and its second copy set the SDK up once more before it
  // went; the menu and the run scene bring none.
  EXPECT_EQ(network().counts().initializations, 2);
  EXPECT_EQ(interstitialLoads(), 2);
}

TEST_F(AdMobInTheGame, TheInterstitialCoversTheScoreCardUntilClosedAndThenHomeWorks) {
  ASSERT_NO_FATAL_FAILURE(playARunToItsEndAd());

  // The card slides in under the ad, which takes the touches: Home does nothing yet.
  seconds(1.0);
  const std::string home = "InGameUI/ScoreBoard/FinalScoreCard/HomeBtn";
  tap(home);
  seconds(1.5);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "gameplay");
  EXPECT_TRUE(network().screen().fullScreen);

  tapAt(closeButton());
  EXPECT_FALSE(network().screen().fullScreen);
  EXPECT_TRUE(eventually([&] { return log_.contains("HandleInterstitialClosed event received"); }));
  EXPECT_TRUE(eventually([&] { return interstitialLoads() == 2; }));  // the next one, at once

  tap(home);
  seconds(1.2);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
  EXPECT_EQ(wrappers(), 1);
}

TEST_F(AdMobInTheGame, BackThatClosesTheInterstitialDoesNotAlsoLeaveTheScoreCard) {
  ASSERT_NO_FATAL_FAILURE(playARunToItsEndAd());
  seconds(1.0);
  // The press closes the ad; neither it nor the release reaches the run scene.
  frame([](Input& in) { in.keyDown(Key::Escape); });
  EXPECT_FALSE(network().screen().fullScreen);
  frame();  // still held
  frame([](Input& in) { in.keyUp(Key::Escape); });
  seconds(1.5);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "gameplay");
  EXPECT_TRUE(eventually([&] { return log_.contains("HandleInterstitialClosed event received"); }));

  // The next Back is the game's again.
  key(Key::Escape);
  seconds(1.2);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
}

}  // namespace
}  // namespace qm::test
