// Scripted headless runs of the real game binary in the run scene, read back from the dump and
// the log, the way tools and CI watch a run.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/frame_steps.h"
#include "support/scripted_game_run.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

class ScriptedRun : public ::testing::Test {
 protected:
  // The frame of the starting press; the player stands at the entrance well before it.
  static constexpr int kPress = 200;

  void SetUp() override { writeFlatCourse(); }

  // The run scene as it is, but with a course of flat blocks only and lives to spare for the
  // enemies and zappers it runs into, so that a script that never jumps keeps its runner alive,
  // and running, for as long as it likes. `guns` false leaves the gun pickups out, whose
  // two-second show would freeze the run. `wideView` lets the main camera see far enough that
  // nothing spawned in the first half minute leaves its view, so no copy is cleaned up yet and
  // the live copies are all the copies made.
  void writeFlatCourse(bool guns = true, bool wideView = false) {
    std::ifstream in(std::string(QM_TEST_FIXTURES) + "/../../scenes/gameplay.json");
    Json scene = Json::parse(in);
    for (Json& top : scene["objects"]) {
      if (!top.contains("components")) continue;
      for (Json& component : top["components"]) {
        if (component["type"] == "GameController") {
          component["spawnBlock"] = Json::array({{{"template", "FlatBlock"}}});
          if (!guns) component["NewGuns"] = Json::array();
        }
        if (component["type"] == "InGameUIController") component["HelthCount"] = 1000;
        if (wideView && top["name"] == "Main Camera" && component["type"] == "Camera")
          component["orthographicSize"] = 100;
      }
    }
    std::ofstream(path("gameplay.json")) << scene.dump();
    std::filesystem::create_directories(path("templates"));
    std::ofstream(path("templates/FlatBlock.json")) << flatBlock().dump();
  }
  // A flat 70-unit block that goes, like the course's blocks, once its right-hand end is behind
  // the view: a clear quad on the root reaching from -70 to +70 and a Destroyer beside it, the
  // children squeezed by the root's x scale back to their world places and sizes.
  static Json flatBlock() {
    const double w = 140.0;
    auto box = [](Json size, bool trigger) {
      return Json::array({{{"type", "BoxCollider"}, {"size", size}, {"isTrigger", trigger}}});
    };
    return {{"name", "FlatBlock"},
            {"scale", {w, 1, 1}},
            {"components",
             {{{"type", "blockparent"}},
              {{"type", "Renderer"}, {"material", "clear"}},
              {{"type", "Destroyer"}}}},
            {"children",
             {{{"name", "platfrom_flat"},
               {"position", {35 / w, -1, 0}},
               {"scale", {1 / w, 1, 1}},
               {"components", box({70, 3, 1}, false)}},
              {{"name", "CreateNewBlockTrigger"},
               {"position", {10 / w, 4, 0}},
               {"scale", {1 / w, 1, 1}},
               {"components", box({0.5, 12, 1}, true)}}}}};
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs `frames` frames with the input script; returns the dump and fills log_.
  Json run(int frames, const std::string& script) {
    return qm::test::runScriptedGame(dir_, path("gameplay.json"), 3, frames, script, log_);
  }
  static std::string pressAt(int frame) {
    return std::to_string(frame) + " mouse_down 960 540\n" + std::to_string(frame + 1) +
           " mouse_up 960 540\n";
  }
  static std::string startScript() { return pressAt(30) + pressAt(kPress); }
  static int secondsAfterPress(double seconds) { return kPress + qm::test::framesIn(seconds); }

  static const Json& object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
      if (o["path"] == path) return o;
    ADD_FAILURE() << "no object " << path;
    static const Json none = Json::object();
    return none;
  }
  static const Json& fields(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& c : object(dump, path)["components"])
      if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << path << " has no " << type;
    static const Json none = Json::object();
    return none;
  }
  static bool enabled(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& c : object(dump, path)["components"])
      if (c["type"] == type) return c["enabled"].get<bool>();
    return false;
  }
  // Spawned copies at the top level whose names start with `prefix`.
  static std::vector<const Json*> copies(const Json& dump, const std::string& prefix) {
    std::vector<const Json*> found;
    for (const Json& o : dump["objects"]) {
      const std::string& name = o["path"].get_ref<const std::string&>();
      if (name.rfind(prefix, 0) == 0 && name.find("(Clone)") != std::string::npos &&
          name.find('/') == std::string::npos)
        found.push_back(&o);
    }
    return found;
  }
  static float x(const Json& o) { return o["position"][0].get<float>(); }
  static float y(const Json& o) { return o["position"][1].get<float>(); }

  qm::test::TempFolder dir_{"scripted-run"};
  std::string log_;
};

TEST_F(ScriptedRun, ThePlayerWalksInStandsAndIgnoresPressesBeforeThat) {
  Json dump = run(kPress - 1, startScript());
  const Json& player = object(dump, "Player");
  EXPECT_NEAR(x(player), -3.5f, 0.2f);
  EXPECT_EQ(fields(dump, "GameController", "GameController")["justOnce"], false);
  EXPECT_FALSE(enabled(dump, "Main Camera", "Camerafollow"));
  EXPECT_TRUE(copies(dump, "Coin").empty());
  EXPECT_TRUE(copies(dump, "Enemy").empty());
}

TEST_F(ScriptedRun, ThePressInIdleStartsTheRunTheFollowAndTheFirstSpawns) {
  writeFlatCourse(/*guns=*/true, /*wideView=*/true);
  Json dump = run(secondsAfterPress(5.0) + 2, startScript());
  EXPECT_EQ(fields(dump, "GameController", "GameController")["justOnce"], true);
  EXPECT_TRUE(enabled(dump, "Main Camera", "Camerafollow"));
  const Json& player = object(dump, "Player");
  const Json& camera = object(dump, "Main Camera");
  EXPECT_NEAR(x(camera), x(player) + 6, 1e-3);
  EXPECT_NEAR(y(camera), 3.25f, 1e-4);
  EXPECT_NEAR(camera["position"][2].get<float>(), -10.0f, 1e-4);
  // In the first five seconds: coins at 0.5, enemies at 0.5, 1.9, 3.3, 4.7, a zapper pair at
  // 1.7, a magnet at 2.5, a gun at 3.3, and no shield yet (6.5).
  EXPECT_EQ(copies(dump, "Coin").size(), 1u);
  EXPECT_EQ(copies(dump, "Enemy").size(), 4u);
  EXPECT_EQ(copies(dump, "ZapperPair").size(), 1u);
  EXPECT_EQ(copies(dump, "MagnetPickUp").size(), 1u);
  EXPECT_EQ(copies(dump, "Gun").size(), 1u);
  EXPECT_EQ(copies(dump, "ShiledPickUp").size(), 0u);
  EXPECT_THAT(log_, ::testing::HasSubstr("creating guns"));
  for (const Json* coin : copies(dump, "Coin")) {
    EXPECT_GE(y(*coin), 0.9f);
    EXPECT_LE(y(*coin), 1.8f);
  }
  for (const Json* zapper : copies(dump, "ZapperPair")) {
    EXPECT_EQ(y(*zapper), 0.0f);
    EXPECT_NEAR((*zapper)["position"][2].get<float>(), -0.38f, 1e-6);
  }
}

TEST_F(ScriptedRun, TheWorldChangeAtTwentySecondsFreezesScrollingAndSpawnsForTwoAndAHalf) {
  writeFlatCourse(/*guns=*/false, /*wideView=*/true);
  auto scroll = [&](const Json& dump) {
    return fields(dump, "Main Camera/worldBackground", "UVScrolling")["uvOffset"][0].get<float>();
  };
  Json early = run(secondsAfterPress(20.2), startScript());
  Json late = run(secondsAfterPress(22.4), startScript());
  Json after = run(secondsAfterPress(23.0), startScript());
  const Json& game = fields(early, "GameController", "GameController");
  EXPECT_EQ(game["stopGameplay"], true);
  EXPECT_EQ(object(early, "WorldChanger")["activeSelf"], true);
  EXPECT_EQ(fields(late, "GameController", "GameController")["stopGameplay"], true);
  EXPECT_EQ(fields(after, "GameController", "GameController")["stopGameplay"], false);
  EXPECT_EQ(object(after, "WorldChanger")["activeSelf"], false);
  // Enemies every 1.4 s from 0.5 s: fourteen before the change, none at 20.1 or 21.5, the next
  // at 22.9.
  EXPECT_EQ(copies(early, "Enemy").size(), 14u);
  EXPECT_EQ(copies(late, "Enemy").size(), 14u);
  EXPECT_EQ(copies(after, "Enemy").size(), 15u);
  EXPECT_EQ(scroll(early), scroll(late));
  EXPECT_GT(scroll(after), scroll(late));
  EXPECT_EQ(object(early, "Player")["position"], object(late, "Player")["position"]);
  EXPECT_GT(x(object(after, "Player")), x(object(late, "Player")));
  // The course chained as the runner went: blocks at 70 and 140 by 23 s (about 114 units run).
  std::vector<float> blocks;
  for (const Json* block : copies(after, "FlatBlock")) blocks.push_back(x(*block));
  std::sort(blocks.begin(), blocks.end());
  EXPECT_EQ(blocks, (std::vector<float>{70, 140}));
}

TEST_F(ScriptedRun, TwoMinutesInOnlyWhatIsStillInViewOrAheadIsLeft) {
  // Two minutes of running make about 85 enemies, 18 coin groups, 10 zapper pairs and 10
  // blocks; what has passed out of view behind the runner must be gone.
  Json dump = run(secondsAfterPress(120.0), startScript());
  const Json& camera = object(dump, "Main Camera");
  ASSERT_GT(x(object(dump, "Player")), 600.0f);
  const float viewLeft = x(camera) - 5.5f * 1920.0f / 1080.0f;  // the headless screen
  // Each kind with how far its drawn extent reaches right of its position.
  const std::pair<const char*, float> kinds[] = {
      {"Enemy", 1.5f},      {"FlatBlock", 70.0f},   {"CoinRow", 4.9f},      {"CoinArc", 6.5f},
      {"ZapperPair", 3.0f}, {"MagnetPickUp", 0.5f}, {"ShiledPickUp", 0.5f}, {"Gun", 0.5f}};
  for (const auto& [kind, reach] : kinds) {
    SCOPED_TRACE(kind);
    for (const Json* copy : copies(dump, kind)) EXPECT_GT(x(*copy) + reach, viewLeft - 0.5f);
  }
  EXPECT_LE(copies(dump, "Enemy").size(), 8u);
  EXPECT_LE(copies(dump, "FlatBlock").size(), 2u);
}

TEST_F(ScriptedRun, TheTKeyStartsAWorldChangeEvenBeforeTheRun) {
  std::string script = "50 key_down T\n51 key_up T\n100 key_down T\n101 key_up T\n";
  Json during = run(190, script);
  EXPECT_EQ(fields(during, "GameController", "GameController")["stopGameplay"], true);
  // The second T fell inside the first change, so the freeze ends 2.5 s after the first.
  Json after = run(50 + 152, script);
  EXPECT_EQ(fields(after, "GameController", "GameController")["stopGameplay"], false);
}

}  // namespace
