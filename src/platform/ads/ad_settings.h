#pragma once
// The deployment settings of advertising: the four identifiers of the publisher's account and
// how the simulated network behaves. Every value has a default that works out of the box (the
// identifiers are placeholders that the simulated network accepts); a deployment or a developer
// overrides them with environment variables:
//
//   QM_ADS_OFF=1                 no ad ever loads or shows (the game runs on as if none filled)
//   QM_ADS_LATENCY=SECONDS       how long every load takes (default 1.5; at least 0.001)
//   QM_ADS_FILL_RATE=0..1        the share of loads that succeed (default 0.9)
//   QM_ADS_FAILURE_MESSAGE=TEXT  the message of a load that did not fill (default "No fill")
//   QM_ADS_APP_ID, QM_ADS_INTERSTITIAL_UNIT, QM_ADS_BANNER_UNIT, QM_ADS_REWARDED_UNIT
//   QM_ADS_REWARD_TYPE, QM_ADS_REWARD_AMOUNT   what a watched rewarded video grants
//
// A value that does not parse is logged with the variable's name and the default is kept.
#include <functional>
#include <string>

namespace qm {

struct AdSettings {
  std::string applicationId = "sim-app-0000000000~0000000000";
  std::string interstitialUnit = "sim-app-0000000000/interstitial-0000000000";
  // The simulated network's sample units, which serve test ads only.
  std::string bannerUnit = "sim-sample/banner";
  std::string rewardedVideoUnit = "sim-sample/rewarded-video";

  bool adsOff = false;
  double latencySeconds = 1.5;
  double fillRate = 0.9;
  std::string failureMessage = "No fill";
  std::string rewardType = "coins";
  double rewardAmount = 10.0;

  // The defaults overridden by the QM_ADS_* environment variables.
  static AdSettings fromEnvironment();
  // The same with any lookup in place of the environment (nullptr: not set).
  static AdSettings fromLookup(const std::function<const char*(const char*)>& lookup);
};

}  // namespace qm
