// The game binary driven through its real front end, headless, read back from the dump: the
// splash, the menu, a purchase in the store, and Play into the run scene, across two launches
// that share one progress store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/prefs/settings_store.h"

namespace {

using Json = nlohmann::json;

class FrontEndSession : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) / "front_end_session";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Coins from earlier runs, written where the game will find them.
  void storeCoins(int coins) {
    qm::SettingsStore store(path("data") + "/" + qm::SettingsStore::kFileName);
    store.setInt("TotalCoins", coins);
  }

  // One launch from the splash with the input script; returns the dump at exit.
  Json launch(int frames, const std::string& script) {
    std::ofstream(path("input.txt")) << script;
    std::string command = std::string(QM_BINARY) + " --headless --seed 1 --data-dir " +
                          path("data") + " --frames " + std::to_string(frames) + " --input " +
                          path("input.txt") + " --dump " + path("dump.json") + " --log " +
                          path("game.log") + " > " + path("out.txt") + " 2>&1";
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    std::ifstream in(path("dump.json"));
    return Json::parse(in);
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

  std::filesystem::path dir_;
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
  std::ifstream log(path("game.log"));
  std::string lines(std::istreambuf_iterator<char>(log), {});
  EXPECT_EQ(lines.find("tap: no object"), std::string::npos) << lines;
}

}  // namespace
