#include "ads/ad_mob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "ads/testing.h"
#include "platform/ads/ad_system.h"
#include "platform/ads/eventually.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "support/frame_steps.h"

namespace qm::test {
namespace {

using std::chrono::milliseconds;

// An engine with the ad system on a simulated network of the given latency and fill rate, and
// the lines logged while it runs.
class AdMobFixture {
 public:
  explicit AdMobFixture(double latency, double fillRate = 1.0, AdClock clock = AdClock::RealTime) {
    AdMob::o.reset();
    AdSettings settings;
    settings.latencySeconds = latency;
    settings.fillRate = fillRate;
    settings.failureMessage = "No fill";
    settings.applicationId = "app-under-test";
    settings.interstitialUnit = "unit/interstitial";
    settings.bannerUnit = "unit/banner";
    settings.rewardedVideoUnit = "unit/rewarded";
    ads_ = &AdSystem::install(engine_, settings, clock, 1);
  }

  Engine& engine() { return engine_; }
  SimulatedAdNetwork& network() { return ads_->simulation(); }
  LogCapture& log() { return log_; }

  // A new object holding a wrapper; it starts in the next frame.
  AdMob& addWrapper(const std::string& name = "AdMobObject") {
    return engine_.world().createObject(name).addComponent<AdMob>();
  }
  AdMob& startedWrapper() {
    AdMob& ads = addWrapper();
    engine_.frame(kFrame);
    return ads;
  }
  void frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) engine_.frame(dt);
  }

  int loads(AdKind kind) { return network().counts().loads[static_cast<std::size_t>(kind)]; }
  int linesEqualTo(const std::string& line) {
    auto lines = log_.lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  bool logs(const std::string& line, int times = 1) {
    return eventually([&] { return linesEqualTo(line) >= times; });
  }

  // Presses and releases the full-screen ad's close button, as a player would: after the ad's
  // first moments, in which taps do nothing to it.
  void tapCloseButton() {
    frames(static_cast<int>(AdInputGuard::kUnheededSeconds / kFrame) + 1);
    AdRect close = closeButtonRect(engine_.screenSize());
    glm::vec2 centre = (close.min + close.max) / 2.0f;
    stepFrame(engine_, [&](Input& in) { in.mouseDown(centre); });
    stepFrame(engine_, [&](Input& in) { in.mouseUp(centre); });
  }

 private:
  LogCapture log_;  // before the engine: lines from its last moments are still caught
  Engine engine_{EngineConfig{}};
  AdSystem* ads_ = nullptr;
};

TEST(AdMob, StartSetsTheSdkUpAndRequestsAnInterstitialWithTheSettings) {
  AdMobFixture f(60);
  AdMob& ads = f.startedWrapper();
  EXPECT_EQ(AdMob::o.get(), &ads);
  SimulatedAdNetwork::Counts counts = f.network().counts();
  EXPECT_EQ(counts.initializations, 1);
  EXPECT_TRUE(f.network().pausesOnFullScreen());
  EXPECT_EQ(f.network().applicationId(), "app-under-test");
  EXPECT_EQ(f.loads(AdKind::Interstitial), 1);
  ASSERT_TRUE(ads.interstitial());
  EXPECT_EQ(ads.interstitial()->adUnitId(), "unit/interstitial");
  EXPECT_EQ(ads.rewardBasedVideo(), &f.network().rewardBasedVideo());
  EXPECT_EQ(f.network().rewardBasedVideo().onAdRewarded.handlerCount(), 1u);
  EXPECT_FALSE(ads.bannerView());

  ads.RequestBanner();
  ASSERT_TRUE(ads.bannerView());
  EXPECT_EQ(ads.bannerView()->adUnitId(), "unit/banner");
  EXPECT_EQ(ads.bannerView()->size(), kBannerAdSize);
  EXPECT_EQ(ads.bannerView()->position(), AdPosition::Top);
  EXPECT_TRUE(f.network().counts().everyRequestDefault);

  // The wrapper outlives the scene.
  f.engine().world().removeSceneObjects();
  f.frames(1);
  EXPECT_EQ(AdMob::o.get(), &ads);
}

TEST(AdMob, ARunEndingBeforeTheInterstitialLoadedAsksForANewOneASecondLater) {
  AdMobFixture f(60);
  AdMob& ads = f.startedWrapper();
  std::shared_ptr<InterstitialAd> first = ads.interstitial();

  ads.show_Interstitial();
  EXPECT_EQ(f.linesEqualTo("Interstitial is not ready yet"), 1);
  EXPECT_FALSE(f.network().screen().fullScreen);
  f.frames(9, 0.1);  // 0.9 s of game time
  EXPECT_EQ(f.loads(AdKind::Interstitial), 1);
  EXPECT_EQ(ads.interstitial(), first);
  f.frames(2, 0.1);
  EXPECT_EQ(f.loads(AdKind::Interstitial), 2);
  EXPECT_NE(ads.interstitial(), first);

  // The wait runs on game time: with the game paused the request waits too.
  ads.show_Interstitial();
  Time::setTimeScale(0);
  f.frames(90);
  EXPECT_EQ(f.loads(AdKind::Interstitial), 2);
  Time::setTimeScale(1);
  f.frames(61);
  EXPECT_EQ(f.loads(AdKind::Interstitial), 3);
}

TEST(AdMob, AnInterstitialShownAndClosedIsReplacedAtOnce) {
  AdMobFixture f(0.001);
  AdMob& ads = f.startedWrapper();
  ASSERT_TRUE(f.logs("HandleInterstitialLoaded event received"));
  ads.show_Interstitial();
  EXPECT_TRUE(f.network().screen().fullScreen);
  ASSERT_TRUE(f.logs("HandleInterstitialOpened event received"));

  f.tapCloseButton();
  EXPECT_FALSE(f.network().screen().fullScreen);
  // Closed and asked for again on the SDK's thread, without waiting for a frame.
  ASSERT_TRUE(f.logs("HandleInterstitialClosed event received"));
  ASSERT_TRUE(eventually([&] { return f.loads(AdKind::Interstitial) == 2; }));
  ASSERT_TRUE(f.logs("HandleInterstitialLoaded event received", 2));
  EXPECT_EQ(f.linesEqualTo("Interstitial is not ready yet"), 0);

  // The fresh one shows at the next run end.
  ads.show_Interstitial();
  EXPECT_TRUE(f.network().screen().fullScreen);
}

TEST(AdMob, ASecondWrapperSetsUpOnceMoreAndLeavesOnlyTheFirst) {
  AdMobFixture f(0.3);
  AdMob& first = f.startedWrapper();
  f.addWrapper("AdMobObject (reloaded)");
  f.frames(1);
  EXPECT_EQ(AdMob::o.get(), &first);
  EXPECT_EQ(f.network().counts().initializations, 2);
  EXPECT_EQ(f.loads(AdKind::Interstitial), 2);
  EXPECT_EQ(f.engine().world().find("AdMobObject (reloaded)"), nullptr);  // gone at frame end
  EXPECT_NE(f.engine().world().find("AdMobObject"), nullptr);

  // Only the wrapper that stayed handles what comes later, and its own interstitial alone
  // reports in: the second one's went with it.
  ASSERT_TRUE(f.logs("HandleInterstitialLoaded event received"));
  first.RequestRewardBasedVideo();
  EXPECT_EQ(f.linesEqualTo("Reward based video ad is not ready yet"), 1);
  ASSERT_TRUE(f.logs("HandleRewardBasedVideoLoaded event received"));
  settle(milliseconds(400));
  EXPECT_EQ(f.linesEqualTo("HandleInterstitialLoaded event received"), 1);
  EXPECT_EQ(f.linesEqualTo("HandleRewardBasedVideoLoaded event received"), 1);
  EXPECT_EQ(f.network().rewardBasedVideo().onAdLoaded.handlerCount(), 1u);
}

TEST(AdMob, ABannerThatKeepsFailingIsRequestedAgainAfterEveryFailure) {
  AdMobFixture f(0.001, 0.0, AdClock::UnscaledGameClock);
  AdMob& ads = f.startedWrapper();
  ads.RequestBanner();
  const std::string failed = "HandleFailedToReceiveAd event received with message: No fill";
  // The failures come in at once; the requests after them wait 1 s, doubling up to 60 s.
  const double dt = 0.25;
  double askedAt = f.engine().clock().unscaledTime;
  for (double wait : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 60.0, 60.0}) {
    SCOPED_TRACE(wait);
    int asked = f.loads(AdKind::Banner);
    while (f.loads(AdKind::Banner) == asked && f.engine().clock().unscaledTime < askedAt + 100)
      f.frames(1, dt);
    double now = f.engine().clock().unscaledTime;
    EXPECT_NEAR(now - askedAt, wait, 2 * dt + 1e-9);
    askedAt = now;
  }
  EXPECT_EQ(f.linesEqualTo(failed), 8);
  EXPECT_FALSE(f.network().screen().banner);

  // A banner that loads starts the delays over: the failure after it waits 1 s again.
  ads.HandleAdLoaded();
  int asked = f.loads(AdKind::Banner);
  while (f.loads(AdKind::Banner) == asked && f.engine().clock().unscaledTime < askedAt + 100)
    f.frames(1, dt);
  EXPECT_NEAR(f.engine().clock().unscaledTime - askedAt, 1.0, 2 * dt + 1e-9);

  // With the wrapper gone the retries stop: nothing is left to ask.
  destroy(ads.gameObject());
  f.frames(1);
  asked = f.loads(AdKind::Banner);
  f.frames(static_cast<int>(120 / dt), dt);
  EXPECT_EQ(f.loads(AdKind::Banner), asked);
}

TEST(AdMob, EveryHandlerLogsItsLineAndTheInterstitialHandlerAsksAgain) {
  AdMobFixture f(60);
  AdMob& ads = f.startedWrapper();
  ads.RequestBanner();
  struct Case {
    std::function<void()> call;
    std::string line;
    AdKind requestsAgain;
    bool requests;
  };
  const AdFailedToLoadEventArgs failure{"Network error"};
  const Case cases[] = {
      {[&] { ads.HandleAdLoaded(); }, "HandleAdLoaded event received", {}, false},
      // Asked for again after a delay, not at once (see the banner test above).
      {[&] { ads.HandleAdFailedToLoad(failure); },
       "HandleFailedToReceiveAd event received with message: Network error",
       {},
       false},
      {[&] { ads.HandleAdOpened(); }, "HandleAdOpened event received", {}, false},
      {[&] { ads.HandleAdClosed(); }, "HandleAdClosed event received", {}, false},
      {[&] { ads.HandleAdLeftApplication(); }, "HandleAdLeftApplication event received", {}, false},
      {[&] { ads.HandleInterstitialLoaded(); },
       "HandleInterstitialLoaded event received",
       {},
       false},
      {[&] { ads.HandleInterstitialFailedToLoad(failure); },
       "HandleInterstitialFailedToLoad event received with message: Network error",
       {},
       false},
      {[&] { ads.HandleInterstitialOpened(); },
       "HandleInterstitialOpened event received",
       {},
       false},
      {[&] { ads.HandleInterstitialClosed(); }, "HandleInterstitialClosed event received",
       AdKind::Interstitial, true},
      {[&] { ads.HandleInterstitialLeftApplication(); },
       "HandleInterstitialLeftApplication event received",
       {},
       false},
      {[&] { ads.HandleRewardBasedVideoLoaded(); },
       "HandleRewardBasedVideoLoaded event received",
       {},
       false},
      {[&] { ads.HandleRewardBasedVideoFailedToLoad(failure); },
       "HandleRewardBasedVideoFailedToLoad event received with message: Network error",
       {},
       false},
      {[&] { ads.HandleRewardBasedVideoOpened(); },
       "HandleRewardBasedVideoOpened event received",
       {},
       false},
      {[&] { ads.HandleRewardBasedVideoStarted(); },
       "HandleRewardBasedVideoStarted event received",
       {},
       false},
      {[&] { ads.HandleRewardBasedVideoClosed(); },
       "HandleRewardBasedVideoClosed event received",
       {},
       false},
      {[&] {
         ads.HandleRewardBasedVideoRewarded(Reward{"coins", 10.0});
       },
       "HandleRewardBasedVideoRewarded event received for 10 coins",
       {},
       false},
      {[&] {
         ads.HandleRewardBasedVideoRewarded(Reward{"lives", 2.5});
       },
       "HandleRewardBasedVideoRewarded event received for 2.5 lives",
       {},
       false},
      {[&] { ads.HandleRewardBasedVideoLeftApplication(); },
       "HandleRewardBasedVideoLeftApplication event received",
       {},
       false},
  };
  for (const Case& c : cases) {
    f.log().clear();
    SimulatedAdNetwork::Counts before = f.network().counts();
    c.call();
    EXPECT_EQ(f.log().lines(), std::vector<std::string>{c.line});
    SimulatedAdNetwork::Counts after = f.network().counts();
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo}) {
      std::size_t k = static_cast<std::size_t>(kind);
      EXPECT_EQ(after.loads[k] - before.loads[k], c.requests && c.requestsAgain == kind ? 1 : 0)
          << c.line;
    }
  }
}

TEST(AdMob, TheNetworksEventsReachTheirHandlers) {
  AdMobFixture f(0.001);
  AdMob& ads = f.startedWrapper();
  // The banner shows itself once loaded; a tap on it opens, leaves and comes back.
  ads.RequestBanner();
  ASSERT_TRUE(f.logs("HandleAdLoaded event received"));
  ASSERT_TRUE(eventually([&] { return f.network().screen().banner; }));
  f.network().clickBanner();
  ASSERT_TRUE(f.logs("HandleAdClosed event received"));
  EXPECT_EQ(f.linesEqualTo("HandleAdOpened event received"), 1);
  EXPECT_EQ(f.linesEqualTo("HandleAdLeftApplication event received"), 1);

  ASSERT_TRUE(f.logs("HandleInterstitialLoaded event received"));
  ads.show_Interstitial();
  f.network().clickFullScreen();
  ASSERT_TRUE(f.logs("HandleInterstitialLeftApplication event received"));
  f.network().closeFullScreen();
  ASSERT_TRUE(f.logs("HandleInterstitialClosed event received"));

  // The rewarded video is asked for and shown at once, which is too soon; a later show works.
  ads.RequestRewardBasedVideo();
  EXPECT_EQ(f.linesEqualTo("Reward based video ad is not ready yet"), 1);
  ASSERT_TRUE(f.logs("HandleRewardBasedVideoLoaded event received"));
  ads.ShowRewardBasedVideo();
  ASSERT_TRUE(f.logs("HandleRewardBasedVideoStarted event received"));
  EXPECT_EQ(f.linesEqualTo("HandleRewardBasedVideoOpened event received"), 1);
  f.tapCloseButton();
  ASSERT_TRUE(f.logs("HandleRewardBasedVideoClosed event received"));
  EXPECT_EQ(f.linesEqualTo("HandleRewardBasedVideoRewarded event received for 10 coins"), 1);
}

TEST(AdMob, FailedLoadsOfTheInterstitialAndVideoAreOnlyLogged) {
  AdMobFixture f(0.001, 0.0);
  AdMob& ads = f.startedWrapper();
  ASSERT_TRUE(f.logs("HandleInterstitialFailedToLoad event received with message: No fill"));
  ads.RequestRewardBasedVideo();
  ASSERT_TRUE(f.logs("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  settle();
  EXPECT_EQ(f.loads(AdKind::Interstitial), 1);
  EXPECT_EQ(f.loads(AdKind::RewardedVideo), 1);
}

TEST(AdMob, ARemovedWrapperHearsNothingMore) {
  AdMobFixture f(0.05);
  AdMob& ads = f.startedWrapper();
  ads.RequestBanner();
  ads.show_Interstitial();  // not ready: a re-request is scheduled for a second later
  destroy(ads.gameObject());
  f.frames(1);
  EXPECT_EQ(AdMob::o.get(), nullptr);
  f.frames(90);
  settle(milliseconds(200));
  EXPECT_EQ(f.linesEqualTo("HandleAdLoaded event received"), 0);
  EXPECT_EQ(f.linesEqualTo("HandleInterstitialLoaded event received"), 0);
  EXPECT_EQ(f.loads(AdKind::Interstitial), 1);
}

TEST(AdMob, TestingShowsTheInterstitialAndTheBannerThroughTheWrapper) {
  AdMobFixture f(0.001);
  auto& checks = f.engine().world().createObject("Checks").addComponent<qm::testing>();
  checks.showvideo();
  checks.showbanner();
  EXPECT_EQ(f.log().lines().size(), 2u);  // no wrapper yet: logged, nothing else

  AdMob& ads = f.startedWrapper();
  f.log().clear();
  checks.showvideo();  // too early for the interstitial
  EXPECT_TRUE(f.log().contains("Interstitial is not ready yet"));
  checks.showbanner();  // no banner requested: nothing happens
  EXPECT_EQ(f.loads(AdKind::Banner), 0);

  ASSERT_TRUE(f.logs("HandleInterstitialLoaded event received"));
  EXPECT_TRUE(checks.runOperation("showvideo"));
  EXPECT_TRUE(f.network().screen().fullScreen);
  f.tapCloseButton();

  ads.RequestBanner();
  ASSERT_TRUE(eventually([&] { return f.network().screen().banner; }));
  ads.bannerView()->hide();
  EXPECT_FALSE(f.network().screen().banner);
  EXPECT_TRUE(checks.runOperation("showbanner"));
  EXPECT_TRUE(f.network().screen().banner);
}

// Many events on the network's thread while the game plays on and asks for ads, with a
// duplicate wrapper coming and going and the first one removed in the middle of it all. Run it
// under ThreadSanitizer to see the handlers and the game share nothing unguarded.
TEST(AdMob, EventsOnTheNetworksThreadWhileTheGameRuns) {
  AdMobFixture f(0.001, 0.5);
  AdMob& ads = f.startedWrapper();
  ads.RequestBanner();
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 7 == 0 && AdMob::o) AdMob::o->show_Interstitial();
    if (frame % 11 == 0 && AdMob::o) AdMob::o->showbanner();
    if (frame % 13 == 0 && AdMob::o) AdMob::o->RequestRewardBasedVideo();
    if (frame % 17 == 0 && AdMob::o) AdMob::o->ShowRewardBasedVideo();
    if (frame % 5 == 0 && f.network().screen().fullScreen) f.network().closeFullScreen();
    if (frame % 9 == 0) f.network().clickBanner();
    if (frame % 19 == 0 && AdMob::o) AdMob::o->RequestBanner();
    if (frame == 200) f.addWrapper("duplicate");
    if (frame == 400) destroy(ads.gameObject());
    f.frames(1, 0.05);
    // The game looks at the placements while the network's thread replaces them.
    auto until = std::chrono::steady_clock::now() + milliseconds(1);
    while (AdMob::o && std::chrono::steady_clock::now() < until) {
      AdMob::o->interstitial();
      AdMob::o->bannerView();
    }
    if (!AdMob::o) std::this_thread::sleep_for(milliseconds(1));
  }
  EXPECT_EQ(AdMob::o.get(), nullptr);
  EXPECT_GT(f.linesEqualTo("HandleInterstitialClosed event received"), 0);
  EXPECT_GT(f.linesEqualTo("HandleFailedToReceiveAd event received with message: No fill"), 0);
  EXPECT_GT(f.loads(AdKind::Banner), 1);
  std::size_t lines = f.log().lines().size();
  settle();
  EXPECT_EQ(f.log().lines().size(), lines);  // nobody is left to hear the network
}

}  // namespace
}  // namespace qm::test
