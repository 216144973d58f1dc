#pragma once
// The plain values that travel with the ad SDK's calls and events: the request a load carries,
// the banner's size and place, a failed load's message and a rewarded video's reward.
#include <map>
#include <string>
#include <vector>

namespace qm {

// What a load asks the network for. A default request has no keywords, no test devices and no
// extras, which is what the game always sends.
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::string> testDevices;
  std::map<std::string, std::string> extras;

  bool isDefault() const { return keywords.empty() && testDevices.empty() && extras.empty(); }
};

// A banner's size in screen pixels.
struct AdSize {
  int width = 0;
  int height = 0;
  friend bool operator==(AdSize, AdSize) = default;
};
// The standard banner, 320 x 50.
inline constexpr AdSize kBannerAdSize{320, 50};

enum class AdPosition { Top, Bottom };

struct AdFailedToLoadEventArgs {
  std::string message;  // as the network gives it
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

}  // namespace qm
