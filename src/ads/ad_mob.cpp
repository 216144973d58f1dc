#include "ads/ad_mob.h"

#include <algorithm>
#include <utility>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "shared/number_text.h"

namespace qm {

namespace {

// Every request goes out plain: no keywords, no test devices, no extras.
AdRequest defaultRequest() { return AdRequest{}; }

// Puts a fresh placement and its handlers in the place of the current ones, then asks it to load.
// The handlers ask for placements from the SDK's thread while the game may ask from its own: the
// swap is one step under the lock, so the later request always wins and no placement is lost. The
// one replaced loses its handlers before it is destroyed, outside the lock.
template <class Placement>
void replaceAndLoad(std::mutex& lock, std::shared_ptr<Placement>& current,
                    std::vector<AdSubscription>& currentHandlers, std::shared_ptr<Placement> fresh,
                    std::vector<AdSubscription> handlers) {
  std::shared_ptr<Placement> previous;
  std::vector<AdSubscription> previousHandlers;
  {
    std::lock_guard guard(lock);
    previous = std::exchange(current, fresh);
    previousHandlers = std::exchange(currentHandlers, std::move(handlers));
  }
  previousHandlers.clear();
  if (previous) previous->destroy();
  fresh->loadAd(defaultRequest());
}

}  // namespace

AdMob::AdMob() : gate_(std::make_shared<CallbackGate>()) {}

AdMob::~AdMob() {
  // From here on no handler runs on this wrapper, and none is still running when close returns.
  gate_->close();
  std::shared_ptr<BannerView> banner;
  std::shared_ptr<InterstitialAd> interstitial;
  {
    std::lock_guard lock(placementsLock_);
    banner = std::move(bannerView_);
    interstitial = std::move(interstitial_);
    bannerHandlers_.clear();
    interstitialHandlers_.clear();
  }
  rewardedHandlers_.clear();
  // The wrapper's own placements go with it; the rewarded video is the SDK's and stays.
  if (banner) banner->destroy();
  if (interstitial) interstitial->destroy();
}

template <class... Args>
auto AdMob::handler(void (AdMob::*method)(const Args&...)) {
  return [this, gate = gate_, method](const Args&... args) {
    if (auto pass = gate->enter()) (this->*method)(args...);
  };
}

void AdMob::start() {
  if (!o) {
    o = this;
    dontDestroyOnLoad(gameObject());
  } else {
    // A scene loaded again brought a second wrapper; the first one stays. This one still sets
    // the SDK up below, as it goes only at the end of the frame.
    destroy(gameObject());
  }
  network_ = &adNetwork();
  settings_ = &adSettings();
  network_->setiOSAppPauseOnBackground(true);
  network_->initialize(settings_->applicationId);

  rewardBasedVideo_ = &network_->rewardBasedVideo();
  RewardBasedVideoAd& video = *rewardBasedVideo_;
  rewardedHandlers_.push_back(
      video.onAdLoaded.subscribe(handler(&AdMob::HandleRewardBasedVideoLoaded)));
  rewardedHandlers_.push_back(
      video.onAdFailedToLoad.subscribe(handler(&AdMob::HandleRewardBasedVideoFailedToLoad)));
  rewardedHandlers_.push_back(
      video.onAdOpening.subscribe(handler(&AdMob::HandleRewardBasedVideoOpened)));
  rewardedHandlers_.push_back(
      video.onAdStarted.subscribe(handler(&AdMob::HandleRewardBasedVideoStarted)));
  rewardedHandlers_.push_back(
      video.onAdRewarded.subscribe(handler(&AdMob::HandleRewardBasedVideoRewarded)));
  rewardedHandlers_.push_back(
      video.onAdClosed.subscribe(handler(&AdMob::HandleRewardBasedVideoClosed)));
  rewardedHandlers_.push_back(video.onAdLeavingApplication.subscribe(
      handler(&AdMob::HandleRewardBasedVideoLeftApplication)));

  RequestInterstitial();
}

void AdMob::update() {
  if (bannerLoaded_.exchange(false)) bannerRetryDelay_ = kFirstBannerRetry;
  const double now = Time::unscaledTime();
  if (bannerFailed_.exchange(false)) {
    bannerRetryAt_ = now + bannerRetryDelay_;
    bannerRetryDelay_ = std::min(2 * bannerRetryDelay_, kLongestBannerRetry);
  }
  if (bannerRetryAt_ >= 0 && now >= bannerRetryAt_) {
    bannerRetryAt_ = -1.0;
    RequestBanner();
  }
}

void AdMob::RequestBanner() {
  if (!network_) return;  // not started: there is no SDK to ask yet
  auto banner = network_->createBanner(settings_->bannerUnit, kBannerAdSize, AdPosition::Top);
  Subscriptions handlers;
  handlers.push_back(banner->onAdLoaded.subscribe(handler(&AdMob::HandleAdLoaded)));
  handlers.push_back(banner->onAdFailedToLoad.subscribe(handler(&AdMob::HandleAdFailedToLoad)));
  handlers.push_back(banner->onAdOpening.subscribe(handler(&AdMob::HandleAdOpened)));
  handlers.push_back(banner->onAdClosed.subscribe(handler(&AdMob::HandleAdClosed)));
  handlers.push_back(
      banner->onAdLeavingApplication.subscribe(handler(&AdMob::HandleAdLeftApplication)));
  replaceAndLoad(placementsLock_, bannerView_, bannerHandlers_, std::move(banner),
                 std::move(handlers));
}

void AdMob::RequestInterstitial() {
  if (!network_) return;
  auto fresh = network_->createInterstitial(settings_->interstitialUnit);
  Subscriptions handlers;
  handlers.push_back(fresh->onAdLoaded.subscribe(handler(&AdMob::HandleInterstitialLoaded)));
  handlers.push_back(
      fresh->onAdFailedToLoad.subscribe(handler(&AdMob::HandleInterstitialFailedToLoad)));
  handlers.push_back(fresh->onAdOpening.subscribe(handler(&AdMob::HandleInterstitialOpened)));
  handlers.push_back(fresh->onAdClosed.subscribe(handler(&AdMob::HandleInterstitialClosed)));
  handlers.push_back(
      fresh->onAdLeavingApplication.subscribe(handler(&AdMob::HandleInterstitialLeftApplication)));
  replaceAndLoad(placementsLock_, interstitial_, interstitialHandlers_, std::move(fresh),
                 std::move(handlers));
}

void AdMob::show_Interstitial() {
  std::shared_ptr<InterstitialAd> ad = interstitial();
  if (ad && ad->isLoaded()) {
    ad->show();
    return;
  }
  logLine("Interstitial is not ready yet");
  LoadInter();
}

void AdMob::LoadInter() { invoke("RequestInterstitial", kReloadDelay); }

void AdMob::showbanner() {
  if (auto banner = bannerView()) banner->show();
}

void AdMob::RequestRewardBasedVideo() {
  if (!rewardBasedVideo_) return;
  rewardBasedVideo_->loadAd(defaultRequest(), settings_->rewardedVideoUnit);
  ShowRewardBasedVideo();
}

void AdMob::ShowRewardBasedVideo() {
  if (rewardBasedVideo_ && rewardBasedVideo_->isLoaded())
    rewardBasedVideo_->show();
  else
    logLine("Reward based video ad is not ready yet");
}

std::shared_ptr<BannerView> AdMob::bannerView() const {
  std::lock_guard lock(placementsLock_);
  return bannerView_;
}

std::shared_ptr<InterstitialAd> AdMob::interstitial() const {
  std::lock_guard lock(placementsLock_);
  return interstitial_;
}

// ---- Handlers, on the SDK's thread: log, and at most ask the SDK for more.

void AdMob::HandleAdLoaded() {
  logLine("HandleAdLoaded event received");
  bannerLoaded_ = true;
  showbanner();
}

void AdMob::HandleAdFailedToLoad(const AdFailedToLoadEventArgs& args) {
  logLine("HandleFailedToReceiveAd event received with message: " + args.message);
  // Asked for again from the main thread after a growing delay, not at once: a network that
  // cannot fill would otherwise be asked without pause for as long as the game runs.
  bannerFailed_ = true;
}

void AdMob::HandleAdOpened() { logLine("HandleAdOpened event received"); }

void AdMob::HandleAdClosed() { logLine("HandleAdClosed event received"); }

void AdMob::HandleAdLeftApplication() { logLine("HandleAdLeftApplication event received"); }

void AdMob::HandleInterstitialLoaded() { logLine("HandleInterstitialLoaded event received"); }

void AdMob::HandleInterstitialFailedToLoad(const AdFailedToLoadEventArgs& args) {
  logLine("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void AdMob::HandleInterstitialOpened() { logLine("HandleInterstitialOpened event received"); }

void AdMob::HandleInterstitialClosed() {
  logLine("HandleInterstitialClosed event received");
  RequestInterstitial();
}

void AdMob::HandleInterstitialLeftApplication() {
  logLine("HandleInterstitialLeftApplication event received");
}

void AdMob::HandleRewardBasedVideoLoaded() {
  logLine("HandleRewardBasedVideoLoaded event received");
}

void AdMob::HandleRewardBasedVideoFailedToLoad(const AdFailedToLoadEventArgs& args) {
  logLine("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdMob::HandleRewardBasedVideoOpened() {
  logLine("HandleRewardBasedVideoOpened event received");
}

void AdMob::HandleRewardBasedVideoStarted() {
  logLine("HandleRewardBasedVideoStarted event received");
}

void AdMob::HandleRewardBasedVideoClosed() {
  logLine("HandleRewardBasedVideoClosed event received");
}

void AdMob::HandleRewardBasedVideoRewarded(const Reward& reward) {
  // Only logged: watching a video grants nothing in this game.
  logLine("HandleRewardBasedVideoRewarded event received for " + floatText(reward.amount) + " " +
          reward.type);
}

void AdMob::HandleRewardBasedVideoLeftApplication() {
  logLine("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace qm
