#pragma once
// The advertising SDK as the game uses it: initialise once with the application identifier, the
// option to pause the app while a full-screen ad shows, and the placements (ad_placement.h).
// Every call is safe from any thread, including from inside an event handler; events are raised
// on the network's own thread, never while it holds a lock of its own. The network outlives
// every placement it made.
#include <memory>
#include <string>

#include "platform/ads/ad_placement.h"
#include "platform/ads/ad_request.h"

namespace qm {

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Pause the app while a full-screen ad is shown (only iOS acts on it).
  virtual void setiOSAppPauseOnBackground(bool pause) = 0;
  virtual void initialize(const std::string& applicationId) = 0;

  // A new banner or interstitial, not loaded yet; the caller holds it and calls destroy() on it
  // when done.
  virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
  // The one rewarded-video placement, the same for the network's whole life.
  virtual RewardBasedVideoAd& rewardBasedVideo() = 0;

  // The placements' side: what their own operations call.
  virtual void load(AdPlacement& placement, const AdRequest& request,
                    const std::string& adUnitId) = 0;
  virtual bool isLoaded(const AdPlacement& placement) const = 0;
  virtual void show(AdPlacement& placement) = 0;
  virtual void hide(AdPlacement& placement) = 0;
  virtual void remove(AdPlacement& placement) = 0;
};

}  // namespace qm
