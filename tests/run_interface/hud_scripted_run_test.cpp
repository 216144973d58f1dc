// A scripted headless run of the game binary through the run scene, read back from the dump and
// the log: coins collected, a zapper and an enemy taking lives, a gun with its two-second show,
// a pause and a resume by taps on the HUD, and the run's end at the last life.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/quiet_course.h"
#include "support/scripted_game_run.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

class HudScriptedRun : public ::testing::Test {
 protected:
  static constexpr int kPress = 200;  // the player stands at the entrance well before it

  void SetUp() override { writeCourse(); }

  // The run scene with its spawners emptied and, on the flat start ground, three coins at x 5 to
  // 7, a gun-2 pickup at 15, zappers at 20 and 30 and a walker at 40: at speed 6 the runner meets
  // each in turn without a jump.
  void writeCourse() {
    Json scene = qm::test::runSceneWithoutSpawns();
    auto trigger = [](const std::string& name, float x, float y) {
      return Json{{"name", name},
                  {"position", {x, y, 0}},
                  {"components",
                   {{{"type", "BoxCollider"}, {"size", {0.7, 0.7, 1}}, {"isTrigger", true}}}}};
    };
    Json& objects = scene["objects"];
    for (int i = 0; i < 3; ++i) objects.push_back(trigger("Coin", 5.0f + i, 1.2f));
    objects.push_back(trigger("Gun2PickUp", 15, 1.3f));
    objects.push_back(trigger("Zapper1", 20, 1.0f));
    objects.push_back(trigger("Zapper2", 30, 1.0f));
    objects.push_back(
        Json{{"name", "EnemyType3Beetle"},
             {"position", {40, 1.4, 0}},
             {"components",
              {{{"type", "BoxCollider"}, {"size", {1.8, 1.5, 1}}}, {{"type", "Rigidbody"}}}}});
    std::ofstream(path("gameplay.json")) << scene.dump();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  Json run(int frames, const std::string& script) {
    return qm::test::runScriptedGame(dir_, path("gameplay.json"), 5, frames, script, log_);
  }
  static const Json* object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  static Json fields(const Json& dump, const std::string& path, const std::string& type) {
    if (const Json* o = object(dump, path))
      for (const Json& c : (*o)["components"])
        if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << path << " has no " << type;
    return Json::object();
  }
  static Json hud(const Json& dump) { return fields(dump, "InGameUI", "InGameUIController"); }
  static bool active(const Json& dump, const std::string& path) {
    const Json* o = object(dump, path);
    return o && (*o)["activeSelf"].get<bool>();
  }
  static float playerX(const Json& dump) {
    return (*object(dump, "Player"))["position"][0].get<float>();
  }
  static std::string script() {
    // The starting press, then a pause and a resume by taps on the HUD's buttons.
    return "30 mouse_down 960 540\n31 mouse_up 960 540\n" + std::to_string(kPress) +
           " mouse_down 960 540\n" + std::to_string(kPress + 1) + " mouse_up 960 540\n" +
           "600 tap pauseBtn\n700 tap resumeBtn\n";
  }

  qm::test::TempFolder dir_{"hud-scripted-run"};
  std::string log_;
};

TEST_F(HudScriptedRun, CoinsAGunsShowAPauseAndTheLastLifeLost) {
  // Coins by 1.6 s into the run, the gun at about 3.1 s with two seconds of stillness after it.
  Json during = run(430, script());
  EXPECT_EQ(hud(during)["CollectedCoins"], 3);
  EXPECT_EQ(hud(during)["HelthCount"], 3);
  EXPECT_EQ(fields(during, "GameController", "GameController")["stopGameplay"], true);
  EXPECT_TRUE(active(during, "InGameUI/PowerShow"));
  EXPECT_TRUE(active(during, "InGameUI/Hud/RightAnchor/BulletIndicator"));
  EXPECT_THAT(log_, ::testing::HasSubstr("bullet 2 count 10"));
  float frozenAt = playerX(during);
  Json stillFrozen = run(490, script());
  EXPECT_EQ(playerX(stillFrozen), frozenAt);

  // Paused after the first zapper: the clock stands still and so does the runner.
  Json paused = run(650, script());
  EXPECT_EQ(paused["timeScale"], 0);
  EXPECT_FALSE(active(paused, "InGameUI/PowerShow"));
  EXPECT_EQ(hud(paused)["HelthCount"], 2);
  EXPECT_TRUE(active(paused, "InGameUI/ResumeMenu"));
  EXPECT_FALSE(active(paused, "InGameUI/Hud/RightAnchor"));
  Json stillPaused = run(690, script());
  EXPECT_EQ(playerX(stillPaused), playerX(paused));
  EXPECT_EQ(stillPaused["time"], paused["time"]);

  // Resumed: the second zapper, then the walker takes the last life and the run ends.
  Json ended = run(900, script());
  EXPECT_EQ(ended["timeScale"], 1);
  Json last = hud(ended);
  EXPECT_EQ(last["HelthCount"], 0);
  EXPECT_EQ(last["isGamedEnded"], true);
  EXPECT_EQ(last["CollectedCoins"], 3);
  EXPECT_EQ(fields(ended, "Player", "PlayerController")["speed"], 0);
  EXPECT_EQ(fields(ended, "GameController", "GameController")["isGameEnded"], true);
  EXPECT_TRUE(active(ended, "InGameUI/ScoreBoard"));
  EXPECT_FALSE(active(ended, "InGameUI/Hud/LeftAnchor"));
  EXPECT_THAT(log_, ::testing::ContainsRegex("player at y : 0\\.5[0-9]*enemy at y :1\\.4\n"));
  EXPECT_GT(playerX(ended), 38.0f);  // stopped at the walker
}

}  // namespace
