/*
 * Plays an ad network on a table from placement id to load state. Calls change that state under
 * mutex_ and post work to the delivery; the work takes the lock again, checks that its placement
 * is still there and raises events after letting go, so a handler may call straight back in. At
 * most one full-screen ad and one banner are on the screen, held as ids in shownId_ and
 * bannerShown_ with 0 for none. A full-screen ad goes through load, finishLoad, show and
 * closeFullScreen, and needs a new load for each showing.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>

#include "platform/ads/threaded_ad_delivery.h"
#include "platform/core/log.h"

namespace qm {

namespace {

// A load never completes faster than this, so that a placement asked for again at every
// failure cannot spin the delivery.
constexpr double kShortestLatency = 0.001;

std::size_t kindIndex(AdKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdSettings settings, std::unique_ptr<AdDelivery> delivery,
                                       std::optional<std::uint64_t> seed)
    : settings_(std::move(settings)),
      fill_(seed ? *seed : std::random_device{}()),
      delivery_(delivery ? std::move(delivery) : std::make_unique<ThreadedAdDelivery>()) {
  // The table refers to placements weakly, so rewarded_ is what keeps this one alive; banners and
  // interstitials live as long as someone outside holds them.
  rewarded_ = std::make_shared<RewardBasedVideoAd>(*this, nextId_++);
  entries_[rewarded_->id()] = Entry{rewarded_, AdKind::RewardedVideo};
}

// Queued work captures this, so the delivery is stopped before any member is destroyed.
SimulatedAdNetwork::~SimulatedAdNetwork() { delivery_->stop(); }

// The caller holds mutex_. The result is null for a removed placement and for one whose last owner
// has let it go.
std::shared_ptr<AdPlacement> SimulatedAdNetwork::liveLocked(std::uint64_t id) {
  auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : found->second.placement.lock();
}

// Posts the event as due at once instead of raising it inside the call. The placement is looked up
// when the work runs, so one removed in between raises nothing, and the shared pointer keeps it
// alive through its handlers.
void SimulatedAdNetwork::postEvent(std::uint64_t id, std::function<void(AdPlacement&)> raise) {
  delivery_->post(delivery_->now(), [this, id, raise = std::move(raise)] {
    std::shared_ptr<AdPlacement> placement;
    {
      std::lock_guard lock(mutex_);
      placement = liveLocked(id);
    }
    if (placement) raise(*placement);
  });
}

void SimulatedAdNetwork::setiOSAppPauseOnBackground(bool pause) {
  // Only iOS pauses the app under a full-screen ad; here the option is only remembered.
  std::lock_guard lock(mutex_);
  pauseOnFullScreen_ = pause;
}

void SimulatedAdNetwork::initialize(const std::string& applicationId) {
  std::lock_guard lock(mutex_);
  ++counts_.initializations;
  applicationId_ = applicationId;
  if (settings_.adsOff && !offLogged_) {
    offLogged_ = true;
    logLine("Ads are off: no ad will load or show");
  }
}

std::shared_ptr<BannerView> SimulatedAdNetwork::createBanner(const std::string& adUnitId,
                                                             AdSize size, AdPosition position) {
  std::lock_guard lock(mutex_);
  auto banner = std::make_shared<BannerView>(*this, nextId_++, adUnitId, size, position);
  // Placements dropped without destroy() leave dead entries; making a new one sweeps them out.
  std::erase_if(entries_, [](const auto& entry) { return entry.second.placement.expired(); });
  entries_[banner->id()] = Entry{banner, AdKind::Banner};
  return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(
    const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  auto interstitial = std::make_shared<InterstitialAd>(*this, nextId_++, adUnitId);
  std::erase_if(entries_, [](const auto& entry) { return entry.second.placement.expired(); });
  entries_[interstitial->id()] = Entry{interstitial, AdKind::Interstitial};
  return interstitial;
}

void SimulatedAdNetwork::load(AdPlacement& placement, const AdRequest& request,
                              const std::string& adUnitId) {
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(placement.id());
    if (found == entries_.end()) return;  // removed: a load on it is ignored
    ++counts_.loads[kindIndex(placement.kind())];
    counts_.everyRequestDefault = counts_.everyRequestDefault && request.isDefault();
    if (settings_.adsOff) return;
    Entry& entry = found->second;
    // A new load replaces one still under way; a full-screen ad loads afresh.
    generation = ++entry.loadGeneration;
    // A banner stays loaded, and on the screen if it was there, until the new load ends.
    if (placement.kind() != AdKind::Banner) entry.loaded = false;
  }
  (void)adUnitId;  // every unit serves the same test ads
  delivery_->post(delivery_->now() + std::max(settings_.latencySeconds, kShortestLatency),
                  [this, id = placement.id(), generation] { finishLoad(id, generation); });
}

// Ends a load unless a later one replaced it. If two loads in a row get generations 4 and 5, the
// first to finish finds 5 in the entry and leaves without an event or a random draw.
void SimulatedAdNetwork::finishLoad(std::uint64_t id, std::uint64_t generation) {
  std::shared_ptr<AdPlacement> placement;
  bool filled = false;
  {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(id);
    if (found == entries_.end() || found->second.loadGeneration != generation) return;
    placement = found->second.placement.lock();
    if (!placement) return;
    // The draw starts at 0 and the comparison is strict, so a fill rate of 0 never fills; at 0.9 a
    // draw of 0.85 fills and one of 0.95 fails.
    filled = std::uniform_real_distribution<double>(0.0, 1.0)(fill_) < settings_.fillRate;
    Entry& entry = found->second;
    entry.loaded = filled;
    if (entry.kind == AdKind::Banner) {
      // A banner asked for before it had loaded appears now; a failed reload takes the visible one
      // down.
      if (filled && entry.bannerWanted) bannerShown_ = id;
      if (!filled && bannerShown_ == id) bannerShown_ = 0;
    }
  }
  if (filled)
    placement->onAdLoaded.raise();
  else
    placement->onAdFailedToLoad.raise(AdFailedToLoadEventArgs{settings_.failureMessage});
}

bool SimulatedAdNetwork::isLoaded(const AdPlacement& placement) const {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(placement.id());
  return found != entries_.end() && found->second.loaded;
}

void SimulatedAdNetwork::show(AdPlacement& placement) {
  std::uint64_t id = placement.id();
  {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(id);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    if (placement.kind() == AdKind::Banner) {
      entry.bannerWanted = true;
      // This takes the place of any other banner, which does not come back when this one is
      // hidden.
      if (entry.loaded) bannerShown_ = id;
      return;
    }
    if (!entry.loaded) {
      logLine("Ad network: a full-screen ad was shown before it had loaded; nothing shows");
      return;
    }
    if (shownId_ != 0) {
      logLine("Ad network: another full-screen ad is on the screen; nothing more shows");
      return;
    }
    // One load, one showing.
    entry.loaded = false;
    shownId_ = id;
    shownKind_ = placement.kind();
  }
  postEvent(id, [](AdPlacement& shown) {
    shown.onAdOpening.raise();
    if (shown.kind() == AdKind::RewardedVideo)
      static_cast<RewardBasedVideoAd&>(shown).onAdStarted.raise();
  });
}

void SimulatedAdNetwork::hide(AdPlacement& placement) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(placement.id());
  if (found == entries_.end() || placement.kind() != AdKind::Banner) return;
  found->second.bannerWanted = false;
  if (bannerShown_ == placement.id()) bannerShown_ = 0;
}

void SimulatedAdNetwork::remove(AdPlacement& placement) {
  if (placement.kind() == AdKind::RewardedVideo) return;  // it lives as long as the network
  std::lock_guard lock(mutex_);
  // With the entry gone, work already posted for this id finds nothing and raises nothing. An ad
  // removed while it shows leaves the screen without a closed event.
  entries_.erase(placement.id());
  if (bannerShown_ == placement.id()) bannerShown_ = 0;
  if (shownId_ == placement.id()) shownId_ = 0;
}

AdScreen SimulatedAdNetwork::screen() const {
  std::lock_guard lock(mutex_);
  AdScreen screen;
  screen.fullScreen = shownId_ != 0;
  screen.fullScreenKind = shownKind_;
  if (bannerShown_ != 0) {
    // A banner whose owner dropped it without hiding it fails the lookup or the lock below and is
    // not reported.
    auto found = entries_.find(bannerShown_);
    if (found != entries_.end())
      if (auto placement = found->second.placement.lock()) {
        auto& banner = static_cast<const BannerView&>(*placement);
        screen.banner = true;
        screen.bannerSize = banner.size();
        screen.bannerPosition = banner.position();
      }
  }
  return screen;
}

void SimulatedAdNetwork::closeFullScreen() {
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    // Takes the id and clears the screen in one locked step, so a second close finds 0 and raises
    // nothing.
    std::swap(id, shownId_);
  }
  if (id == 0) return;
  postEvent(id, [reward = Reward{settings_.rewardType, settings_.rewardAmount}](AdPlacement& ad) {
    // The reward is raised before the close, so a close handler can already count on it.
    if (ad.kind() == AdKind::RewardedVideo)
      static_cast<RewardBasedVideoAd&>(ad).onAdRewarded.raise(reward);
    ad.onAdClosed.raise();
  });
}

// Leaves shownId_ alone: following the ad does not close it, and it stays up until it is closed or
// removed.
void SimulatedAdNetwork::clickFullScreen() {
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    id = shownId_;
  }
  if (id != 0) postEvent(id, [](AdPlacement& ad) { ad.onAdLeavingApplication.raise(); });
}

void SimulatedAdNetwork::clickBanner() {
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    id = bannerShown_;
  }
  if (id == 0) return;
  // One piece of work raises the whole visit in order: opening, leaving, closing. The banner
  // itself stays on the screen.
  postEvent(id, [](AdPlacement& banner) {
    banner.onAdOpening.raise();
    banner.onAdLeavingApplication.raise();
    banner.onAdClosed.raise();
  });
}

SimulatedAdNetwork::Counts SimulatedAdNetwork::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

std::string SimulatedAdNetwork::applicationId() const {
  std::lock_guard lock(mutex_);
  return applicationId_;
}

bool SimulatedAdNetwork::pausesOnFullScreen() const {
  std::lock_guard lock(mutex_);
  return pauseOnFullScreen_;
}

std::size_t SimulatedAdNetwork::pendingWork() const { return delivery_->pending(); }

}  // namespace qm
