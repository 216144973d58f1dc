/*
 * Builds ad settings from a map that stands in for the process's variables and checks the three
 * outcomes for a value: absent, accepted or refused. An absent or refused value leaves the default
 * in place, and a refused one also writes one log line naming the variable.
 */
#include "platform/ads/ad_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/log.h"

namespace qm::test {
namespace {

// Names not in the map give nullptr, which is how the lookup says "not set".
AdSettings settingsFrom(const std::map<std::string, std::string>& values) {
  return AdSettings::fromLookup([&](const char* name) -> const char* {
    auto found = values.find(name);
    return found == values.end() ? nullptr : found->second.c_str();
  });
}

TEST(AdSettings, DefaultsAreUsableAndVariablesOverrideThem) {
  AdSettings defaults = settingsFrom({});
  // Ranges are checked rather than figures, so a default can be changed freely as long as ads
  // still load: a fill rate above 0 and at most 1, a positive latency and no empty id.
  EXPECT_FALSE(defaults.adsOff);
  EXPECT_GT(defaults.latencySeconds, 0.0);
  EXPECT_GT(defaults.fillRate, 0.0);
  EXPECT_LE(defaults.fillRate, 1.0);
  EXPECT_FALSE(defaults.failureMessage.empty());
  for (const std::string* id : {&defaults.applicationId, &defaults.interstitialUnit,
                                &defaults.bannerUnit, &defaults.rewardedVideoUnit})
    EXPECT_FALSE(id->empty());

  // A fill rate of 0 is a real setting, not a missing one, and must replace the default.
  AdSettings set = settingsFrom({{"QM_ADS_OFF", "1"},
                                 {"QM_ADS_LATENCY", "0.25"},
                                 {"QM_ADS_FILL_RATE", "0"},
                                 {"QM_ADS_FAILURE_MESSAGE", "Internal error"},
                                 {"QM_ADS_APP_ID", "app~1"},
                                 {"QM_ADS_INTERSTITIAL_UNIT", "app/2"},
                                 {"QM_ADS_BANNER_UNIT", "app/3"},
                                 {"QM_ADS_REWARDED_UNIT", "app/4"}});
  EXPECT_TRUE(set.adsOff);
  EXPECT_EQ(set.latencySeconds, 0.25);
  EXPECT_EQ(set.fillRate, 0.0);
  EXPECT_EQ(set.failureMessage, "Internal error");
  EXPECT_EQ(set.applicationId, "app~1");
  EXPECT_EQ(set.interstitialUnit, "app/2");
  EXPECT_EQ(set.bannerUnit, "app/3");
  EXPECT_EQ(set.rewardedVideoUnit, "app/4");
}

TEST(AdSettings, AValueThatDoesNotParseIsLoggedByNameAndTheDefaultKept) {
  struct Case {
    const char* name;
    const char* value;
  };
  // 1.5 lies above the highest rate, -1 below the lowest latency, and "2s" has text after its
  // number, so a partial parse is not enough.
  for (Case c :
       {Case{"QM_ADS_FILL_RATE", "1.5"}, Case{"QM_ADS_FILL_RATE", "most"},
        Case{"QM_ADS_LATENCY", "-1"}, Case{"QM_ADS_LATENCY", "2s"}, Case{"QM_ADS_OFF", "maybe"}}) {
    LogCapture capture;
    AdSettings settings = settingsFrom({{c.name, c.value}});
    // All three fields are compared with untouched settings, so one bad value may not disturb the
    // others either.
    AdSettings defaults;
    EXPECT_EQ(settings.fillRate, defaults.fillRate) << c.name << "=" << c.value;
    EXPECT_EQ(settings.latencySeconds, defaults.latencySeconds) << c.name << "=" << c.value;
    EXPECT_EQ(settings.adsOff, defaults.adsOff) << c.name << "=" << c.value;
    // Has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(capture.lines().size(), 1u) << c.name << "=" << c.value;
    EXPECT_NE(capture.lines()[0].find(c.name), std::string::npos) << capture.lines()[0];
  }
}

}  // namespace
}  // namespace qm::test
