// The ad wrapper as the shipped scenes carry it: it comes with the splash, stays alone through
// every later load, and its interstitial covers the score card of a real run until the player
// closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_mob.h"
#include "ads/testing.h"
#include "front_end/menu_fixture.h"
#include "platform/ads/ad_system.h"
#include "platform/ads/eventually.h"
#include "platform/core/log.h"
#include "run_interface/in_game_ui_controller.h"
#include "shared/number_text.h"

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
    ASSERT_NO_FATAL_FAILURE(playARunToItsEnd());
    InGameUIController* hud = InGameUIController::Static.get();
    ASSERT_NO_FATAL_FAILURE(waitForTheAdAfterTheCard(hud));
  }
  // From the splash through the menu into a run that ends by itself.
  void playARunToItsEnd() {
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
  }
  void waitForTheAdAfterTheCard(InGameUIController* hud) {
    // The player sees the fall and the card's count first: the ad opens once every piece of the
    // card is at rest, and not a frame before.
    const double endedAt = Time::time();
    std::vector<glm::vec3> before = cardPieces(*hud);
    for (int i = 0; i < 60 * 5 && !network().screen().fullScreen; ++i) {
      before = cardPieces(*hud);
      frame();
    }
    ASSERT_TRUE(network().screen().fullScreen);
    EXPECT_GE(Time::time() - endedAt, hud->cardSettlesAfter() - 1e-6);
    EXPECT_EQ(cardPieces(*hud), before) << "a piece of the card still moved as the ad opened";
    EXPECT_EQ(hud->finalDistanceText->text(), intText(static_cast<int>(hud->finalDistance)));
    EXPECT_FALSE(log_.contains("Interstitial is not ready yet"));
    EXPECT_TRUE(
        eventually([&] { return log_.contains("HandleInterstitialOpened event received"); }));
  }
  // Where the score card's pieces stand, the card's own place first.
  static std::vector<glm::vec3> cardPieces(InGameUIController& hud) {
    std::vector<glm::vec3> places;
    for (const Ref<GameObject>* piece :
         {&hud.FinalScoreCard, &hud.GameOverBg, &hud.GameOver, &hud.CoinsObj, &hud.KillsObj,
          &hud.DistanceObj, &hud.BestdistanceObj})
      places.push_back((*piece)->transform().position());
    places.push_back(hud.BestDistanceText->transform().position());
    return places;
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

TEST_F(AdMobInTheGame, LeavingTheCardEarlyOpensTheAdAtOnceAndTheCardWaitsUnderIt) {
  ASSERT_NO_FATAL_FAILURE(playARunToItsEnd());
  InGameUIController* hud = InGameUIController::Static.get();
  seconds(1.0);  // the card is still counting up
  ASSERT_FALSE(network().screen().fullScreen);

  const std::string home = "InGameUI/ScoreBoard/FinalScoreCard/HomeBtn";
  const glm::vec3 cardBefore = hud->FinalScoreCard->transform().localPosition();
  tap(home);
  EXPECT_TRUE(network().screen().fullScreen) << "the tap on Home opens the run's ad at once";

  // The ad has the screen: the game's clock stands, so the card neither slides away nor does
  // the menu load behind it, however long the player looks at the ad.
  const double gameTime = Time::time();
  seconds(3.0);
  EXPECT_EQ(Time::time(), gameTime);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "gameplay");
  EXPECT_EQ(hud->FinalScoreCard->transform().localPosition(), cardBefore);

  // Closed, the leaving goes on from where it was: the card slides, the menu comes a second on.
  tapAt(closeButton());
  EXPECT_FALSE(network().screen().fullScreen);
  seconds(0.3);
  EXPECT_NE(hud->FinalScoreCard->transform().localPosition(), cardBefore);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "gameplay");
  seconds(1.0);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
  // One ad for the run: the card's own timer, had it lived, would not show a second.
  seconds(3.0);
  auto opened = [&] {
    auto lines = log_.lines();
    return std::count(lines.begin(), lines.end(), "HandleInterstitialOpened event received");
  };
  EXPECT_TRUE(eventually([&] { return opened() >= 1; }));
  EXPECT_EQ(opened(), 1);
}

TEST_F(AdMobInTheGame, BackOnTheCardBeforeItRestsLeavesWithTheRunsAdOverTheMenu) {
  ASSERT_NO_FATAL_FAILURE(playARunToItsEnd());
  seconds(1.0);
  ASSERT_FALSE(network().screen().fullScreen);
  frame([](Input& in) { in.keyDown(Key::Escape); });
  frame([](Input& in) { in.keyUp(Key::Escape); });
  EXPECT_TRUE(network().screen().fullScreen) << "leaving the card by Back brings the run's ad";
  frame();
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Mainmenu");
  EXPECT_FALSE(quitAsked());
}

}  // namespace
}  // namespace qm::test
