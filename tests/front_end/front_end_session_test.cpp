// The game binary driven through its real front end, headless, read back from the dump: the
// splash, the menu, a purchase in the store, and Play into the run scene, across two launches
// that share one progress store; and one whole session from the splash through a run that ends
// on the score card and home to the menu again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/prefs/settings_store.h"
#include "support/scripted_game_run.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

class FrontEndSession : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_ / "data"); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Coins from earlier runs, written where the game will find them.
  void storeCoins(int coins) {
    qm::SettingsStore store(path("data") + "/" + qm::SettingsStore::kFileName);
    store.setInt("TotalCoins", coins);
  }

  // One launch from the splash with the input script; returns the dump at exit and fills log_.
  Json launch(int frames, const std::string& script, const std::string& environment = "") {
    return qm::test::runScriptedSession(dir_, environment, 1, frames, script, log_);
  }

  static const Json& component(const Json& dump, const std::string& objectPath,
                               const std::string& type) {
    for (const Json& o : dump["objects"])
      if (o["path"] == objectPath)
        for (const Json& c : o["components"])
          if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << objectPath << " has no " << type;
    static const Json none = Json::object();
    return none;
  }

  static const Json& object(const Json& dump, const std::string& objectPath) {
    for (const Json& o : dump["objects"])
      if (o["path"] == objectPath) return o;
    ADD_FAILURE() << "no object " << objectPath;
    static const Json none = Json::object();
    return none;
  }
  static std::string text(const Json& dump, const std::string& objectPath) {
    return component(dump, objectPath, "TextMesh").value("text", "<no text>");
  }
  static int wrappers(const Json& dump) {
    int count = 0;
    for (const Json& o : dump["objects"])
      for (const Json& c : o["components"]) count += c["type"] == "AdMob";
    return count;
  }
  int linesEqualTo(const std::string& line) const {
    int count = 0;
    for (std::size_t at = log_.find(line + "\n"); at != std::string::npos;
         at = log_.find(line + "\n", at + 1))
      count += at == 0 || log_[at - 1] == '\n';
    return count;
  }

  qm::test::TempFolder dir_{"front-end-session"};
  std::string log_;
};

TEST_F(FrontEndSession, SplashMenuStorePurchaseAndPlayLoadTheRunWithTheProgressKept) {
  storeCoins(500);
  // A touch skips the splash; the store slides in; gun-3 ammunition (200) and a shield (200).
  Json store = launch(160,
                      "10 touch_begin 0 960 540\n"
                      "11 touch_end 0 960 540\n"
                      "40 tap StoreBtn\n"
                      "90 tap BuyGun3Bullet\n"
                      "110 tap BuyShieldt\n");
  EXPECT_EQ(store["scene"], "Mainmenu");
  EXPECT_EQ(component(store, "Wallet/TotalCoinstext", "TextMesh")["text"], ":100");
  EXPECT_EQ(component(store, "StoreMenu/Gun3BulletCount", "TextMesh")["text"], "20");
  EXPECT_EQ(component(store, "StoreMenu/ShieldCountTxt", "TextMesh")["text"], "1");
  EXPECT_EQ(store["progress"]["TotalCoins"], 100);
  EXPECT_EQ(store["progress"]["Gun3BulletCount"], 2);
  EXPECT_EQ(store["progress"]["ShieldCount"], 1);

  // The next launch: no touch, so the menu comes after 2 s; into the store and back; Play loads
  // the run scene in the background a second later, and the progress is still there.
  Json run = launch(400,
                    "140 tap StoreBtn\n"
                    "180 tap StoreBtnBack\n"
                    "220 tap PlayBtn\n");
  EXPECT_EQ(run["scene"], "gameplay");
  EXPECT_EQ(run["progress"]["TotalCoins"], 100);
  EXPECT_EQ(run["progress"]["Gun3BulletCount"], 2);
  EXPECT_EQ(run["progress"]["ShieldCount"], 1);
  EXPECT_EQ(log_.find("tap: no object"), std::string::npos) << log_;
}

// One launch: the touch skips the splash, the store sells gun-3 ammunition, Play, a press starts
// the run and the runner, never jumping, runs into what comes until the run ends; the score card
// goes home to the menu. The ads are off, so the run end finds no interstitial ready.
class WholeSession : public FrontEndSession {
 protected:
  static constexpr int kRunPress = 450;  // the player stands at the entrance well before
  // Home on the score card, long after the run is over: an idle runner loses its three lives to
  // the first few walkers (or falls into a gap) within seconds.
  static constexpr int kHome = kRunPress + 25 * 60;
  static constexpr const char* kAdsOff = "QM_ADS_OFF=1";
  static constexpr const char* kCard = "InGameUI/ScoreBoard/FinalScoreCard";

  static std::string script(bool home) {
    std::string s =
        "10 touch_begin 0 960 540\n"
        "11 touch_end 0 960 540\n"
        "40 tap StoreBtn\n"
        "90 tap BuyGun3Bullet\n"
        "120 tap StoreBtnBack\n"
        "160 tap PlayBtn\n" +
        std::to_string(kRunPress) + " mouse_down 960 540\n" + std::to_string(kRunPress + 1) +
        " mouse_up 960 540\n";
    if (home) s += std::to_string(kHome) + " tap " + kCard + "/HomeBtn\n";
    return s;
  }
};

TEST_F(WholeSession, TheScoreCardsTallyIsInTheWalletAndTheBestDistanceBackInTheMenu) {
  storeCoins(500);
  // Up to the frame before Home: the score card of the run that ended.
  Json card = launch(kHome, script(false), kAdsOff);
  ASSERT_EQ(card["scene"], "gameplay");
  const Json& hud = component(card, "InGameUI", "InGameUIController");
  ASSERT_EQ(hud["isGamedEnded"], true) << "the idle runner is still alive";
  const int coins = hud["CollectedCoins"];
  const int distance = static_cast<int>(std::nearbyint(hud["finalDistance"].get<double>()));
  EXPECT_GT(distance, 0);
  EXPECT_TRUE(object(card, std::string(kCard) + "/HomeBtn")["activeInHierarchy"].get<bool>());
  EXPECT_EQ(text(card, std::string(kCard) + "/CoinsObjSlot/CoinsObj/FinalCoins"),
            " " + std::to_string(coins));
  EXPECT_EQ(text(card, std::string(kCard) + "/DistanceObjSlot/DistanceObj/FinalDistance"),
            std::to_string(distance));
  EXPECT_EQ(text(card, std::string(kCard) + "/BestdistanceObjSlot/BestdistanceObj/BestDistance"),
            "   " + std::to_string(distance));
  // A first run is always a new best.
  EXPECT_TRUE(object(card, std::string(kCard) + "/NewBestDistance")["activeInHierarchy"]);
  EXPECT_EQ(card["progress"]["TotalCoins"], 300 + coins);
  EXPECT_EQ(card["progress"]["bestDistance"], distance);
  EXPECT_EQ(card["progress"]["Gun3BulletCount"], 2);
  EXPECT_EQ(linesEqualTo("Interstitial is not ready yet"), 1) << log_;
  EXPECT_EQ(wrappers(card), 1);  // the splash's, carried over both loads

  // The same launch again from the same start, with Home: a second later the menu.
  std::filesystem::remove_all(path("data"));
  std::filesystem::create_directories(path("data"));
  storeCoins(500);
  Json menu = launch(kHome + 120, script(true), kAdsOff);
  ASSERT_EQ(menu["scene"], "Mainmenu");
  EXPECT_EQ(menu["progress"], card["progress"]);
  EXPECT_EQ(text(menu, "Wallet/TotalCoinstext"), ":" + std::to_string(300 + coins));
  EXPECT_EQ(text(menu, "StoreMenu/Gun3BulletCount"), "2");  // the level, not the rounds
  EXPECT_EQ(text(menu, "StoreMenu/ShieldCountTxt"), "0");
  EXPECT_EQ(wrappers(menu), 1);
  EXPECT_EQ(log_.find("tap: no object"), std::string::npos) << log_;
}

// With ads that always fill, the run end shows the interstitial; and because headless runs count
// the ad network's latency on the game's clock, the same launch gives the same log and the same
// dump, line for line, however fast the machine runs it.
TEST_F(WholeSession, TwoSessionsWithAdsReplayLineForLineAndTheRunEndInterstitialOpens) {
  const char* fill = "QM_ADS_FILL_RATE=1";
  Json first = launch(kHome, script(false), fill);
  const std::string firstLog = log_;
  ASSERT_EQ(component(first, "InGameUI", "InGameUIController")["isGamedEnded"], true);
  EXPECT_EQ(linesEqualTo("HandleInterstitialLoaded event received"), 1) << log_;
  EXPECT_EQ(linesEqualTo("HandleInterstitialOpened event received"), 1) << log_;
  EXPECT_EQ(linesEqualTo("Interstitial is not ready yet"), 0) << log_;

  std::filesystem::remove_all(path("data"));
  std::filesystem::create_directories(path("data"));
  Json second = launch(kHome, script(false), fill);
  EXPECT_EQ(log_, firstLog);
  EXPECT_EQ(second, first);
}

// With ads that always fill, the run's ad waits for the score card: it opens once every row has
// slid into place and the counters have rolled up (the game's clock then stands under it), or at
// once when Home is tapped on the card before that.
TEST_F(WholeSession, TheRunEndAdOpensOnceTheCardIsAtRestOrAtOnceOnHome) {
  const char* fill = "QM_ADS_FILL_RATE=1";
  Json card = launch(kHome, script(false), fill);
  const Json& hud = component(card, "InGameUI", "InGameUIController");
  ASSERT_EQ(hud["isGamedEnded"], true) << "the idle runner is still alive";
  ASSERT_EQ(linesEqualTo("HandleInterstitialOpened event received"), 1) << log_;
  const double endedAt = hud["runEndedAt"];
  ASSERT_GT(endedAt, 0.0);
  // The clock stood from the ad's opening on: the dump's time is when it opened.
  const double openedAfter = card["time"].get<double>() - endedAt;
  EXPECT_GE(openedAfter, 2.8) << "the best-distance row slides in until 2.8 s";
  EXPECT_LT(openedAfter, 3.1);
  struct Row {
    const char* path;
    glm::vec3 rest;
  };
  for (const Row& row : {Row{"/GameOverBgSlot/GameOverBg", {0, 2.7f, -13}},
                         Row{"/CoinsObjSlot/CoinsObj", {-0.21f, 0.5f, -16}},
                         Row{"/KillsObjSlot/KillsObj", {-1.7f, -0.69f, -16}},
                         Row{"/DistanceObjSlot/DistanceObj", {-2.44f, -1.83f, -16}},
                         Row{"/BestdistanceObjSlot/BestdistanceObj", {-3.55f, -3.09f, -18}}}) {
    const Json& at = object(card, std::string(kCard) + row.path)["localPosition"];
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(at[axis].get<float>(), row.rest[axis], 1e-3f) << row.path;
  }
  const int distance = static_cast<int>(std::nearbyint(hud["finalDistance"].get<double>()));
  EXPECT_EQ(text(card, std::string(kCard) + "/DistanceObjSlot/DistanceObj/FinalDistance"),
            std::to_string(distance));

  // Home a second after the run's end, while the card still counts: the ad opens at once and the
  // game waits under it, so the menu has not come two seconds later.
  const int endFrame = static_cast<int>(std::lround(endedAt * 60.0));
  const int home = endFrame + 60;
  std::filesystem::remove_all(path("data"));
  std::filesystem::create_directories(path("data"));
  std::string early = script(false) + std::to_string(home) + " tap " + kCard + "/HomeBtn\n";
  Json covered = launch(home + 120, early, fill);
  EXPECT_EQ(linesEqualTo("HandleInterstitialOpened event received"), 1) << log_;
  EXPECT_EQ(covered["scene"], "gameplay");
  EXPECT_NEAR(covered["time"].get<double>() - endedAt, 1.0, 0.1);
}

}  // namespace
