/*
 * Starts from the struct's defaults and lets a lookup by variable name override them one at a
 * time. A name the lookup does not know leaves its default alone; a number or switch that is not
 * accepted is logged and leaves it too, so one bad value does not disturb the others. The
 * environment is just one such lookup.
 */
#include "platform/ads/ad_settings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/real_text.h"

namespace qm {

namespace {

// Accepts the text only when the number uses all of it, so "1.5s" is refused, and leaves out
// untouched on failure.
bool parseNumber(std::string_view text, double& out) {
  double value = 0;
  auto [end, error] = parseReal(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

void readNumber(const std::function<const char*(const char*)>& lookup, const char* name, double low,
                double high, double& value) {
  const char* text = lookup(name);
  if (!text) return;
  double parsed = 0;
  // Both ends are in range and a NaN fails the test. A fill rate of 1.5 is outside 0 to 1, so 0.9
  // stays.
  if (parseNumber(text, parsed) && parsed >= low && parsed <= high) {
    value = parsed;
    return;
  }
  logLine(std::string("Ad settings: ") + name + "=\"" + text + "\" is not a number from " +
          std::to_string(low) + " to " + std::to_string(high) + "; keeping " +
          std::to_string(value));
}

// A variable set to nothing still counts as set and empties the value.
void readText(const std::function<const char*(const char*)>& lookup, const char* name,
              std::string& value) {
  if (const char* text = lookup(name)) value = text;
}

// Matching is exact, case included: "TRUE" is logged and ignored, while a variable set to nothing
// reads as off.
void readSwitch(const std::function<const char*(const char*)>& lookup, const char* name,
                bool& value) {
  const char* text = lookup(name);
  if (!text) return;
  std::string_view t = text;
  if (t == "1" || t == "true" || t == "yes" || t == "on")
    value = true;
  else if (t == "0" || t == "false" || t == "no" || t == "off" || t.empty())
    value = false;
  else
    logLine(std::string("Ad settings: ") + name + "=\"" + text + "\" is not 1 or 0; keeping " +
            (value ? "1" : "0"));
}

}  // namespace

AdSettings AdSettings::fromLookup(const std::function<const char*(const char*)>& lookup) {
  AdSettings settings;
  readSwitch(lookup, "QM_ADS_OFF", settings.adsOff);
  readNumber(lookup, "QM_ADS_LATENCY", 0.0, 3600.0, settings.latencySeconds);
  readNumber(lookup, "QM_ADS_FILL_RATE", 0.0, 1.0, settings.fillRate);
  readText(lookup, "QM_ADS_FAILURE_MESSAGE", settings.failureMessage);
  readText(lookup, "QM_ADS_APP_ID", settings.applicationId);
  readText(lookup, "QM_ADS_INTERSTITIAL_UNIT", settings.interstitialUnit);
  readText(lookup, "QM_ADS_BANNER_UNIT", settings.bannerUnit);
  readText(lookup, "QM_ADS_REWARDED_UNIT", settings.rewardedVideoUnit);
  readText(lookup, "QM_ADS_REWARD_TYPE", settings.rewardType);
  readNumber(lookup, "QM_ADS_REWARD_AMOUNT", 0.0, 1e9, settings.rewardAmount);
  return settings;
}

AdSettings AdSettings::fromEnvironment() {
  return fromLookup([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace qm
