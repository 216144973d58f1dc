/*
 * Forwards every placement operation to the network that made the placement, passing the placement
 * itself, so load state, screen state and locking live in the network alone.
 */
#include "platform/ads/ad_placement.h"

#include "platform/ads/ad_network.h"

namespace qm {

void BannerView::loadAd(const AdRequest& request) { network_.load(*this, request, adUnitId()); }
void BannerView::show() { network_.show(*this); }
void BannerView::hide() { network_.hide(*this); }
void BannerView::destroy() { network_.remove(*this); }

void InterstitialAd::loadAd(const AdRequest& request) { network_.load(*this, request, adUnitId()); }
bool InterstitialAd::isLoaded() const { return network_.isLoaded(*this); }
void InterstitialAd::show() { network_.show(*this); }
void InterstitialAd::destroy() { network_.remove(*this); }

// The base class holds an empty ad unit for this placement, so the caller's unit is passed on.
void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
  network_.load(*this, request, adUnitId);
}
bool RewardBasedVideoAd::isLoaded() const { return network_.isLoaded(*this); }
void RewardBasedVideoAd::show() { network_.show(*this); }

}  // namespace qm
