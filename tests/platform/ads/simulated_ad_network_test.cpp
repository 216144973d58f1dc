/*
 * Drives the simulated ad network through its public calls and checks what it reports back. A test
 * builds a network from settings, hooks an EventLog to a placement, asks for a load and then waits
 * on the log's counters, because events arrive on the network's own thread. What is on the screen
 * is read from network.screen(), and clicks and closings are played through the network as well.
 * Each log is declared after its network and placement, so its subscriptions go before the things
 * they listen to.
 */
#include "platform/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/eventually.h"
#include "platform/core/log.h"

namespace qm::test {
namespace {

// A latency of one millisecond keeps the waits short. A fill rate of 1 or 0 makes the outcome
// certain, and anything between leaves it to chance.
AdSettings quickSettings(double fillRate) {
  AdSettings settings;
  settings.latencySeconds = 0.001;
  settings.fillRate = fillRate;
  settings.failureMessage = "Nothing to serve";
  return settings;
}

// Counts a placement's events and notes the thread they came on. Each handler bumps its counter
// last: a test that waits on a counter may end (and destroy the log) the moment it moves, while
// the network thread is still inside the handler.
struct EventLog {
  std::atomic<int> loaded{0}, failed{0}, opening{0}, closed{0}, leaving{0};
  // Guards order, message and threads, which the network thread writes while the test thread
  // reads. The counters are atomic and need no lock.
  std::mutex mutex;
  std::vector<std::string> order;
  std::string message;
  std::vector<std::thread::id> threads;
  // Stays the last member: members are destroyed in reverse order, so the handlers are unhooked
  // before the lists and the mutex they use go away.
  std::vector<AdSubscription> subscriptions;

  void note(const char* what) {
    std::lock_guard lock(mutex);
    order.push_back(what);
    threads.push_back(std::this_thread::get_id());
  }
  // The handlers capture this, so the log must stay where it is once attached. The returned
  // subscriptions have to be kept, since dropping one unsubscribes its handler.
  void attach(AdPlacement& placement) {
    subscriptions.push_back(placement.onAdLoaded.subscribe([this] { note("loaded"), ++loaded; }));
    subscriptions.push_back(placement.onAdFailedToLoad.subscribe([this](const auto& args) {
      {
        // The lock ends with this inner block because note() takes the same mutex, and locking a
        // std::mutex twice on one thread is undefined behaviour, usually a deadlock.
        std::lock_guard lock(mutex);
        message = args.message;
      }
      // The comma operator runs note() to its end before the counter moves, so a test that sees
      // the counter also finds the entry in order.
      note("failed"), ++failed;
    }));
    subscriptions.push_back(
        placement.onAdOpening.subscribe([this] { note("opening"), ++opening; }));
    subscriptions.push_back(placement.onAdClosed.subscribe([this] { note("closed"), ++closed; }));
    subscriptions.push_back(
        placement.onAdLeavingApplication.subscribe([this] { note("leaving"), ++leaving; }));
  }
  std::vector<std::string> events() {
    std::lock_guard lock(mutex);
    return order;
  }
};

TEST(SimulatedAdNetwork, LoadsFillOrFailOnTheNetworksOwnThread) {
  for (double fill : {1.0, 0.0}) {
    SimulatedAdNetwork network(quickSettings(fill));
    auto ad = network.createInterstitial("unit");
    EventLog log;
    log.attach(*ad);
    ad->loadAd(AdRequest{});
    // Waiting on the sum ends at either outcome, so a wrong one fails the checks below at once
    // instead of running into the deadline.
    ASSERT_TRUE(eventually([&] { return log.loaded + log.failed == 1; }));
    EXPECT_EQ(ad->isLoaded(), fill == 1.0);
    if (fill == 0.0) {
      EXPECT_EQ(log.message, "Nothing to serve");
    }
    std::lock_guard lock(log.mutex);
    EXPECT_NE(log.threads.at(0), std::this_thread::get_id());
  }
}

TEST(SimulatedAdNetwork, ALoadTakesItsLatency) {
  AdSettings settings = quickSettings(1.0);
  settings.latencySeconds = 60;
  SimulatedAdNetwork network(settings);
  auto ad = network.createInterstitial("unit");
  EventLog log;
  log.attach(*ad);
  ad->loadAd(AdRequest{});
  settle();
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(log.loaded, 0);
  // The load counts from the moment it is asked for, though its result is still a minute away.
  EXPECT_EQ(network.counts().loads[static_cast<int>(AdKind::Interstitial)], 1);
}

TEST(SimulatedAdNetwork, FillRateIsTheShareOfLoadsThatFill) {
  SimulatedAdNetwork network(quickSettings(0.5));
  auto ad = network.createInterstitial("unit");
  EventLog log;
  log.attach(*ad);
  // With 400 loads at one half the mean is 200 and the standard deviation is sqrt(400 * 0.5 * 0.5)
  // = 10, so the bounds below lie six deviations out.
  constexpr int kLoads = 400;
  for (int i = 0; i < kLoads; ++i) {
    // Each load is waited out before the next is asked for, so every request gets its own outcome
    // and none overlaps another.
    int before = log.loaded + log.failed;
    ad->loadAd(AdRequest{});
    ASSERT_TRUE(eventually([&] { return log.loaded + log.failed == before + 1; }));
  }
  // 400 draws at one half: outside 140..260 happens less than once in a billion runs.
  EXPECT_GT(log.loaded, 140);
  EXPECT_LT(log.loaded, 260);
}

TEST(SimulatedAdNetwork, AShownInterstitialCoversTheScreenUntilClosedAndIsSpent) {
  SimulatedAdNetwork network(quickSettings(1.0));
  auto ad = network.createInterstitial("unit");
  EventLog log;
  log.attach(*ad);

  LogCapture capture;
  ad->show();  // not loaded: nothing shows
  EXPECT_FALSE(network.screen().fullScreen);
  EXPECT_EQ(capture.lines().size(), 1u);

  ad->loadAd(AdRequest{});
  ASSERT_TRUE(eventually([&] { return ad->isLoaded(); }));
  ad->show();
  // Read straight after show() with no wait: the screen has to change before show() returns, even
  // though the events come later on the other thread.
  AdScreen screen = network.screen();
  EXPECT_TRUE(screen.fullScreen);
  EXPECT_EQ(screen.fullScreenKind, AdKind::Interstitial);
  EXPECT_FALSE(ad->isLoaded());  // one load, one showing
  network.clickFullScreen();
  network.closeFullScreen();
  EXPECT_FALSE(network.screen().fullScreen);
  // The closing is the last event expected, so once it is counted the whole order is there to
  // compare.
  ASSERT_TRUE(eventually([&] { return log.closed == 1; }));
  EXPECT_EQ(log.events(), (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
  network.closeFullScreen();  // nothing on the screen: nothing happens
  settle();
  EXPECT_EQ(log.closed, 1);
}

TEST(SimulatedAdNetwork, ABannerShowsOnceLoadedAndWantedAndARemovedOneRaisesNothing) {
  AdSettings settings = quickSettings(1.0);
  SimulatedAdNetwork network(settings);
  auto banner = network.createBanner("unit", kBannerAdSize, AdPosition::Top);
  EventLog log;
  log.attach(*banner);
  banner->show();
  EXPECT_FALSE(network.screen().banner);  // wanted, not loaded yet
  banner->loadAd(AdRequest{});
  ASSERT_TRUE(eventually([&] { return network.screen().banner; }));
  EXPECT_EQ(network.screen().bannerSize, kBannerAdSize);
  // A click on a banner brings opening, leaving and closed by itself; unlike an interstitial it
  // needs no closing call.
  network.clickBanner();
  ASSERT_TRUE(eventually([&] { return log.closed == 1; }));
  EXPECT_EQ(log.events(), (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
  banner->hide();
  EXPECT_FALSE(network.screen().banner);

  // Removed while its load is under way: no event ever comes.
  settings.latencySeconds = 0.02;
  SimulatedAdNetwork slow(settings);
  auto gone = slow.createBanner("unit", kBannerAdSize, AdPosition::Top);
  EventLog goneLog;
  goneLog.attach(*gone);
  gone->loadAd(AdRequest{});
  gone->destroy();
  gone->loadAd(AdRequest{});
  // 100 ms is five times the 20 ms latency, so a load that had outlived destroy() would have
  // reported by now.
  settle(std::chrono::milliseconds(100));
  EXPECT_EQ(goneLog.loaded + goneLog.failed, 0);
  // Only the load before destroy() counts; the one after it is ignored.
  EXPECT_EQ(slow.counts().loads[static_cast<int>(AdKind::Banner)], 1);
}

TEST(SimulatedAdNetwork, ARewardedVideoStartsAndGrantsItsRewardWhenClosed) {
  AdSettings settings = quickSettings(1.0);
  settings.rewardType = "gems";
  settings.rewardAmount = 2.5;
  SimulatedAdNetwork network(settings);
  RewardBasedVideoAd& video = network.rewardBasedVideo();
  EXPECT_EQ(&video, &network.rewardBasedVideo());
  EventLog log;
  log.attach(video);
  std::mutex mutex;
  Reward granted;
  std::atomic<int> started{0};
  // Both subscriptions are declared after the variables their handlers capture, so they are
  // dropped first when the test ends.
  auto s1 = video.onAdStarted.subscribe([&] { ++started; });
  auto s2 = video.onAdRewarded.subscribe([&](const Reward& reward) {
    std::lock_guard lock(mutex);
    granted = reward;
  });
  video.loadAd(AdRequest{}, "rewarded-unit");
  ASSERT_TRUE(eventually([&] { return video.isLoaded(); }));
  video.show();
  EXPECT_EQ(network.screen().fullScreenKind, AdKind::RewardedVideo);
  ASSERT_TRUE(eventually([&] { return started == 1; }));
  network.closeFullScreen();
  // The reward is read after this wait, so the test relies on onAdRewarded being raised before
  // onAdClosed.
  ASSERT_TRUE(eventually([&] { return log.closed == 1; }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(granted.type, "gems");
  EXPECT_EQ(granted.amount, 2.5);
}

TEST(SimulatedAdNetwork, WithAdsOffNothingLoadsOrShows) {
  AdSettings settings = quickSettings(1.0);
  settings.adsOff = true;
  LogCapture capture;
  SimulatedAdNetwork network(settings);
  network.initialize("app");
  network.initialize("app");
  auto ad = network.createInterstitial("unit");
  EventLog log;
  log.attach(*ad);
  ad->loadAd(AdRequest{});
  settle();
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_FALSE(network.screen().fullScreen);
  EXPECT_EQ(log.events().size(), 0u);
  EXPECT_TRUE(capture.contains("Ads are off: no ad will load or show"));
  // Repeated calls are counted, and counted even with ads off.
  EXPECT_EQ(network.counts().initializations, 2);
}

TEST(SimulatedAdNetwork, RecordsTheSetUpAndWhetherRequestsWereDefault) {
  SimulatedAdNetwork network(quickSettings(1.0));
  network.setiOSAppPauseOnBackground(true);
  network.initialize("ca-app-test");
  EXPECT_TRUE(network.pausesOnFullScreen());
  EXPECT_EQ(network.applicationId(), "ca-app-test");
  auto ad = network.createInterstitial("unit");
  ad->loadAd(AdRequest{});
  EXPECT_TRUE(network.counts().everyRequestDefault);
  AdRequest keyed;
  keyed.keywords.push_back("runner");
  ad->loadAd(keyed);
  // The flag covers all requests so far: one with a keyword turns it false, although the first was
  // a default one.
  EXPECT_FALSE(network.counts().everyRequestDefault);
}

}  // namespace
}  // namespace qm::test
