#pragma once
// The ad SDK's placements as the game holds them: a banner, an interstitial and the one
// rewarded-video placement. A placement is made by its AdNetwork (ad_network.h) and must not
// outlive it; its operations are safe from any thread and its events are raised on the
// network's own thread. After remove() a placement does nothing and raises nothing more.
#include <cstdint>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_request.h"

namespace qm {

class AdNetwork;

enum class AdKind { Banner, Interstitial, RewardedVideo };

class AdPlacement {
 public:
  AdPlacement(AdNetwork& network, std::uint64_t id, AdKind kind, std::string adUnitId)
      : network_(network), id_(id), kind_(kind), adUnitId_(std::move(adUnitId)) {}
  virtual ~AdPlacement() = default;
  AdPlacement(const AdPlacement&) = delete;
  AdPlacement& operator=(const AdPlacement&) = delete;

  std::uint64_t id() const { return id_; }
  AdKind kind() const { return kind_; }
  const std::string& adUnitId() const { return adUnitId_; }

  AdEvent<> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;

 protected:
  AdNetwork& network_;

 private:
  std::uint64_t id_;
  AdKind kind_;
  std::string adUnitId_;
};

// A strip of `size` pixels at `position`; it shows itself only when show() is called.
class BannerView final : public AdPlacement {
 public:
  BannerView(AdNetwork& network, std::uint64_t id, std::string adUnitId, AdSize size,
             AdPosition position)
      : AdPlacement(network, id, AdKind::Banner, std::move(adUnitId)),
        size_(size),
        position_(position) {}

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  void loadAd(const AdRequest& request);
  void show();
  void hide();
  // Takes the banner off the screen for good.
  void destroy();

 private:
  AdSize size_;
  AdPosition position_;
};

// A full-screen ad, shown once per load.
class InterstitialAd final : public AdPlacement {
 public:
  InterstitialAd(AdNetwork& network, std::uint64_t id, std::string adUnitId)
      : AdPlacement(network, id, AdKind::Interstitial, std::move(adUnitId)) {}

  void loadAd(const AdRequest& request);
  bool isLoaded() const;
  // Shows it over the game when it has loaded; otherwise nothing happens.
  void show();
  void destroy();
};

// The SDK's single rewarded-video placement; its ad unit is given with each load.
class RewardBasedVideoAd final : public AdPlacement {
 public:
  RewardBasedVideoAd(AdNetwork& network, std::uint64_t id)
      : AdPlacement(network, id, AdKind::RewardedVideo, "") {}

  AdEvent<> onAdStarted;
  AdEvent<Reward> onAdRewarded;

  void loadAd(const AdRequest& request, const std::string& adUnitId);
  bool isLoaded() const;
  void show();
};

}  // namespace qm
