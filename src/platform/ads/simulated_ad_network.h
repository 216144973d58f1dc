#pragma once
// An ad network that serves test ads without leaving the machine. A load takes the settings'
// latency and then fills with the settings' fill rate (or fails with the settings' message);
// every event is raised through the network's delivery, in the order it happened. A shown
// interstitial or rewarded video covers the game until closeFullScreen() (its close button or
// Back, see AdSystem); a shown banner is visible once it has loaded. With ads off nothing ever
// loads, so nothing shows and no event is raised.
// Its work runs through an AdDelivery (ad_delivery.h): by default a thread of its own on the
// steady clock; a ClockedAdDelivery makes it run on the owner's clock and thread instead. The
// destructor stops the delivery, dropping events not yet raised. All calls are safe from any
// thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <unordered_map>

#include "platform/ads/ad_delivery.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_settings.h"

namespace qm {

// What the network puts on the screen right now.
struct AdScreen {
  bool fullScreen = false;
  AdKind fullScreenKind = AdKind::Interstitial;
  bool banner = false;
  AdSize bannerSize;
  AdPosition bannerPosition = AdPosition::Top;
};

class SimulatedAdNetwork final : public AdNetwork {
 public:
  // `delivery` null: a ThreadedAdDelivery. `seed` fixes which loads fill (default: entropy).
  explicit SimulatedAdNetwork(AdSettings settings, std::unique_ptr<AdDelivery> delivery = nullptr,
                              std::optional<std::uint64_t> seed = std::nullopt);
  ~SimulatedAdNetwork() override;

  void setiOSAppPauseOnBackground(bool pause) override;
  void initialize(const std::string& applicationId) override;
  std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  RewardBasedVideoAd& rewardBasedVideo() override { return *rewarded_; }

  void load(AdPlacement& placement, const AdRequest& request, const std::string& adUnitId) override;
  bool isLoaded(const AdPlacement& placement) const override;
  void show(AdPlacement& placement) override;
  void hide(AdPlacement& placement) override;
  void remove(AdPlacement& placement) override;

  AdScreen screen() const;
  // The player's actions on what shows; each does nothing when its ad is not on the screen.
  // Closing a rewarded video grants the reward first (it counts as watched).
  void closeFullScreen();
  void clickFullScreen();  // the player follows the ad out of the app
  void clickBanner();      // opens the banner's ad, leaves the app, comes back

  // What the game asked for, for tests and diagnostics.
  struct Counts {
    int initializations = 0;
    std::array<int, 3> loads{};  // by AdKind
    bool everyRequestDefault = true;
  };
  Counts counts() const;
  std::string applicationId() const;
  bool pausesOnFullScreen() const;
  const AdSettings& settings() const { return settings_; }
  // Events and loads waiting to be delivered.
  std::size_t pendingWork() const;
  AdDelivery& delivery() { return *delivery_; }

 private:
  struct Entry {
    std::weak_ptr<AdPlacement> placement;
    AdKind kind = AdKind::Interstitial;
    std::uint64_t loadGeneration = 0;
    bool loaded = false;
    bool bannerWanted = false;
  };

  // Raises `raise` on the placement through the delivery, unless it was removed by then.
  void postEvent(std::uint64_t id, std::function<void(AdPlacement&)> raise);
  void finishLoad(std::uint64_t id, std::uint64_t generation);
  std::shared_ptr<AdPlacement> liveLocked(std::uint64_t id);

  const AdSettings settings_;
  mutable std::mutex mutex_;

  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t nextId_ = 1;
  std::shared_ptr<RewardBasedVideoAd> rewarded_;
  std::uint64_t shownId_ = 0;  // the full-screen ad on the screen, or 0
  AdKind shownKind_ = AdKind::Interstitial;
  std::uint64_t bannerShown_ = 0;  // the banner on the screen, or 0
  Counts counts_;
  std::string applicationId_;
  bool pauseOnFullScreen_ = false;
  bool offLogged_ = false;
  std::mt19937_64 fill_;

  std::unique_ptr<AdDelivery> delivery_;  // last: its work uses everything above
};

}  // namespace qm
