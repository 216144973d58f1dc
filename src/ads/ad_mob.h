#pragma once
// The one gateway to the advertising SDK. The first wrapper to start becomes `o`, survives scene
// loads, initialises the SDK and keeps one interstitial loaded for the end of each run; it also
// offers a banner and a rewarded video that only a caller asks for. A later copy (a scene loaded
// again) still sets the SDK up once more and then removes itself at the end of its first frame.
//
// A banner that fails to load is asked for again after a delay that doubles with each failure in
// a row (1 s up to 60 s), so a network that cannot fill is not asked without pause.
//
// Threads: the SDK raises the handlers on its own thread. They only log and issue new requests
// (the banner's retry is left to update(), on the main thread, through an atomic flag);
// the placement handles are replaced under a lock, and a wrapper closes its handlers' gate as it
// goes, so no handler runs on a removed wrapper. Everything else is main thread only.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_placement.h"
#include "platform/ads/callback_gate.h"
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "shared/singleton.h"

namespace qm {

class AdNetwork;
struct AdSettings;

class AdMob : public Behaviour {
  QM_CLASS(AdMob)
 public:
  // The single ad wrapper of the app run.
  static inline Singleton<AdMob> o;

  // How long a run end that found no interstitial ready waits before asking for a new one,
  // seconds of game time.
  static constexpr float kReloadDelay = 1.0f;
  // A banner that failed to load is asked for again after this long, doubling with every
  // failure in a row up to the longest; seconds of unscaled time.
  static constexpr double kFirstBannerRetry = 1.0;
  static constexpr double kLongestBannerRetry = 60.0;

  AdMob();
  ~AdMob() override;

  void start() override;
  // Asks again for a banner whose load failed, once its delay has passed.
  void update() override;

  void RequestBanner();
  void RequestInterstitial();
  void show_Interstitial();
  // Waits kReloadDelay of game time, then asks for a new interstitial.
  void LoadInter();
  void showbanner();
  void RequestRewardBasedVideo();
  void ShowRewardBasedVideo();

  // The current placements (copies of the handles, safe from any thread); empty until asked for.
  std::shared_ptr<BannerView> bannerView() const;
  std::shared_ptr<InterstitialAd> interstitial() const;
  // The SDK's rewarded-video placement, once started.
  RewardBasedVideoAd* rewardBasedVideo() const { return rewardBasedVideo_; }

  // Banner events.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const AdFailedToLoadEventArgs& args);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  // Interstitial events.
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const AdFailedToLoadEventArgs& args);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  // Rewarded-video events.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded(const Reward& reward);
  void HandleRewardBasedVideoLeftApplication();

  static void describe(ClassBuilder<AdMob>& c) {
    c.staticField("o", &AdMob::o);
    c.op("RequestBanner", &AdMob::RequestBanner);
    c.op("RequestInterstitial", &AdMob::RequestInterstitial);
    c.op("show_Interstitial", &AdMob::show_Interstitial);
    c.op("LoadInter", &AdMob::LoadInter);
    c.op("showbanner", &AdMob::showbanner);
    c.op("RequestRewardBasedVideo", &AdMob::RequestRewardBasedVideo);
    c.op("ShowRewardBasedVideo", &AdMob::ShowRewardBasedVideo);
  }

 private:
  using Subscriptions = std::vector<AdSubscription>;

  // A handler for an SDK event that reaches this wrapper only through the gate.
  template <class... Args>
  auto handler(void (AdMob::*method)(const Args&...));

  AdNetwork* network_ = nullptr;  // set in start(); the SDK outlives every wrapper
  const AdSettings* settings_ = nullptr;
  std::shared_ptr<CallbackGate> gate_;

  mutable std::mutex placementsLock_;  // the two handles and their subscriptions
  std::shared_ptr<BannerView> bannerView_;
  std::shared_ptr<InterstitialAd> interstitial_;
  Subscriptions bannerHandlers_, interstitialHandlers_;

  // Set by the banner handlers on the SDK's thread, taken by update() on the main thread.
  std::atomic<bool> bannerFailed_{false};
  std::atomic<bool> bannerLoaded_{false};
  // Main thread: when the next banner request is due (negative: none), and the delay after the
  // next failure.
  double bannerRetryAt_ = -1.0;
  double bannerRetryDelay_ = kFirstBannerRetry;

  RewardBasedVideoAd* rewardBasedVideo_ = nullptr;
  Subscriptions rewardedHandlers_;  // main thread only: made in start, dropped on removal
};

}  // namespace qm
