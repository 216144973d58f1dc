// Runs the real game binary headless, the way tools and CI drive it.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/temp_folder.h"

namespace {

using ::testing::HasSubstr;

// Result of one run of the binary. status is the exit code, or -1 when the pipe could not be
// opened or the process did not exit normally, so such a run never matches the 0 or 2 the tests
// expect.
struct GameRun {
  int status;
  std::string output;  // stdout and stderr together
};

// Goes through the shell so that 2>&1 can fold stderr into the one stream popen reads. The
// arguments are not quoted, so callers must pass paths without spaces or shell characters.
GameRun runGame(const std::string& arguments) {
  std::string command = std::string(QM_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  GameRun run{-1, {}};
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  // Reads until the child closes its end, and only then calls pclose; closing earlier would break
  // the child's later writes and change its exit status.
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), got);
  int raw = pclose(pipe);
  // pclose returns a packed wait status, so an exit with 2 does not arrive as the number 2 until
  // WEXITSTATUS unpacks it. An end by signal carries no exit code and becomes -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

class GameBinary : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // The trailing space lets callers append further options directly. The data folder lies under
  // dir_, so progress kept by one test's runs stays out of another's.
  std::string common() const { return "--headless --data-dir " + path("data") + " "; }
  static std::string fixture(const std::string& name) {
    return std::string(QM_TEST_FIXTURES) + "/scenes/" + name;
  }
  // googletest builds a new fixture object for each test, so files written through path() are not
  // shared between tests, though several runs within one test do share them.
  qm::test::TempFolder dir_{"e2e"};
};

TEST_F(GameBinary, ASafeAreaFromTheCommandLineMovesTheRunsControlsInside) {
  // A cut-out of 300 pixels on the left; the run starts once the runner stands (by frame 200).
  { std::ofstream(path("start.in")) << "200 mouse_down 1000 500\n201 mouse_up 1000 500\n"; }
  GameRun run =
      runGame(common() + "--scene gameplay --screen 2400x1080 --safe-area 300,0,0,0 " +
              "--frames 300 --seed 1 --input " + path("start.in") + " --dump " + path("out.json"));
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(path("out.json"));
  nlohmann::json dump = nlohmann::json::parse(in);
  // Without this flag a renamed or missing button would skip every iteration and the test would
  // pass having checked nothing.
  bool found = false;
  for (const auto& object : dump["objects"]) {
    if (object["path"] != "InGameUI/Hud/LeftAnchor/JumpButton") continue;
    found = true;
    ASSERT_TRUE(object.contains("screenRect"));
    EXPECT_GE(object["screenRect"][0].get<float>(), 300.0f);
  }
  EXPECT_TRUE(found);

  // Insets of 400 on the left and 400 on the right use up the whole width of 800, the exact point
  // at which no safe area remains. The option must be refused rather than run with an empty area.
  GameRun tooMuch = runGame(common() + "--scene gameplay --screen 800x480 --safe-area " +
                            "400,0,400,0 --frames 1");
  EXPECT_EQ(tooMuch.status, 2);
  EXPECT_THAT(tooMuch.output,
              HasSubstr("--safe-area: 400,0,400,0 leaves nothing of the 800x480 screen"));
}

TEST_F(GameBinary, RunsAFixtureSceneAndDumpsItsState) {
  // The 61st frame carries the clock past 1.0 s, so the ping due at that moment falls inside the
  // run; stopping at exactly 60 would leave it to rounding.
  GameRun run =
      runGame(common() + "--scene " + fixture("probe.json") + " --frames 61 --seed 3 --dump " +
              path("out.json") + " --log " + path("game.log"));
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(path("out.json"));
  nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["scene"], "probe");
  EXPECT_EQ(dump["frame"], 61);
  // 61 steps of 1/60 s come to about 1.016667 s. The tolerance allows for rounding in the sum.
  EXPECT_NEAR(dump["time"].get<double>(), 61.0 / 60.0, 1e-6);
  EXPECT_EQ(dump["timeScale"], 1.0);

  // These point into dump, which must stay alive and unchanged while they are used. One left null
  // means the object is absent, and the ASSERT below stops the test before it is dereferenced.
  const nlohmann::json* director = nullptr;
  const nlohmann::json* arm = nullptr;
  const nlohmann::json* sleeper = nullptr;
  for (const auto& object : dump["objects"]) {
    if (object["path"] == "Director") director = &object;
    if (object["path"] == "Director/Arm") arm = &object;
    if (object["path"] == "Sleeper") sleeper = &object;
  }
  ASSERT_TRUE(director && arm && sleeper);
  EXPECT_EQ((*arm)["position"], nlohmann::json::array({1.0, 3.0, 0.0}));
  EXPECT_EQ((*sleeper)["activeSelf"], false);
  const auto& probe = (*director)["components"][0];
  EXPECT_EQ(probe["type"], "LifecycleProbe");
  EXPECT_EQ(probe["fields"]["starts"], 1);
  EXPECT_EQ(probe["fields"]["updates"], 61);
  EXPECT_EQ(probe["fields"]["pings"], 2);  // at 0.5 s and 1.0 s
  // The inactive object is still dumped with its components, but its start never ran.
  EXPECT_EQ((*sleeper)["components"][0]["fields"]["starts"], 0);

  std::ifstream log(path("game.log"));
  std::string lines((std::istreambuf_iterator<char>(log)), {});
  // The three lines are matched as one unbroken piece of text, which pins their order as well as
  // their presence.
  EXPECT_THAT(lines, HasSubstr("director onEnable\ndirector start\ndirector update\n"));
}

TEST_F(GameBinary, StatsPrintOneJsonLine) {
  GameRun run = runGame(common() + "--scene " + fixture("probe.json") + " --frames 30 --stats");
  ASSERT_EQ(run.status, 0) << run.output;
  // The output mixes log lines with the stats, so the JSON is found by its opening key and cut at
  // the next newline. With no newline the length is huge and substr stops at the end of the text.
  std::size_t at = run.output.find("{\"frame_us\"");
  ASSERT_NE(at, std::string::npos) << run.output;
  nlohmann::json stats =
      nlohmann::json::parse(run.output.substr(at, run.output.find('\n', at) - at));
  EXPECT_EQ(stats["frames"], 30);
  EXPECT_GE(stats["max_objects"].get<int>(), 3);
  EXPECT_GT(stats["peak_rss_kb"].get<int>(), 0);
  EXPECT_LE(stats["frame_us"]["p50"].get<int>(), stats["frame_us"]["max"].get<int>());
}

TEST_F(GameBinary, ScriptedQuitEndsTheRunAtThatFrame) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the game opens it.
  std::ofstream(path("input.txt")) << "# quit early\n10 key_down Space\n20 quit\n";
  GameRun run = runGame(common() + "--scene " + fixture("probe.json") + " --frames 100 --input " +
                        path("input.txt") + " --dump " + path("out.json"));
  ASSERT_EQ(run.status, 0) << run.output;
  nlohmann::json dump = nlohmann::json::parse(std::ifstream(path("out.json")));
  // The quit wins over the 100 frames asked for, and the dump is still written on the way out.
  EXPECT_EQ(dump["frame"], 20);
}

// Four trillion frames do not fit in a 32-bit count and could never be played through; the
// scripted quit ends the run, and the stats must give the 5 frames run, not the number requested.
TEST_F(GameBinary, AnyNumberOfFramesCanBeAskedForWithStats) {
  std::ofstream(path("input.txt")) << "5 quit\n";
  GameRun run = runGame(common() + "--scene " + fixture("probe.json") +
                        " --frames 4000000000000 --stats --input " + path("input.txt"));
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t at = run.output.find("{\"frame_us\"");
  ASSERT_NE(at, std::string::npos) << run.output;
  nlohmann::json stats =
      nlohmann::json::parse(run.output.substr(at, run.output.find('\n', at) - at));
  EXPECT_EQ(stats["frames"], 5);
}

TEST_F(GameBinary, DumpHoldsTheStaticFieldsOfTheGameClasses) {
  GameRun run =
      runGame(common() + "--scene gameplay --seed 1 --frames 120 --dump " + path("out.json"));
  ASSERT_EQ(run.status, 0) << run.output;
  nlohmann::json statics = nlohmann::json::parse(std::ifstream(path("out.json")))["statics"];
  const nlohmann::json& player = statics["PlayerController"];
  EXPECT_EQ(player["currentState"], 0) << "walked in and stands at the start";
  EXPECT_EQ(player["currentGunType"], 0);
  EXPECT_EQ(player["isPlayerDead"], false);
  EXPECT_EQ(player["PlayerCurrentPosition"].size(), 3u);
  EXPECT_TRUE(player["Static"].is_string()) << player;
  // statics is not const, so indexing an absent class yields null and the check fails with the
  // whole dump printed.
  for (const char* singleton : {"GameController", "InGameUIController", "SoundController"})
    EXPECT_TRUE(statics[singleton]["Static"].is_string()) << singleton << ": " << statics;
  // No wallet in the run scene, and the countdown has not shown yet: their singletons read empty.
  EXPECT_TRUE(statics["PowerUpTimer"]["staticInst"].is_null()) << statics;
  EXPECT_TRUE(statics["TotalCoins"]["Static"].is_null()) << statics;
  EXPECT_TRUE(statics["CoinsRotation"]["totalCoinCount"].is_number_integer()) << statics;
}

// One refused command line. label only names the case in a failure, and message is a fragment that
// must occur somewhere in the output.
struct BadRun {
  const char* label;
  std::string arguments;
  std::string message;
};

TEST_F(GameBinary, BadInputGivesOneMessageAndStatusTwo) {
  std::ofstream(path("bad_input.txt")) << "5 key_down Space\n7 jump\n";
  std::ofstream(path("bad_scene.json"))
      << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  std::ofstream(path("tap_nothing.txt")) << "# the button is spelt wrong\n2 tap PlayButon\n";
  {
    std::ofstream deep(path("deep.json"));
    // Each of the 12000 rounds opens an object and an array, about 24000 levels against a limit of
    // 200. The closers balance them, so the JSON is well formed and depth is the only ground for
    // refusal.
    deep << R"({"objects": [)";
    for (int i = 0; i < 12000; ++i) deep << R"({"name": "N", "children": [)";
    for (int i = 0; i < 12000; ++i) deep << "]}";
    deep << "]}";
  }
  std::ofstream(path("outside.json"))
      << R"({"objects": [{"name": "A", "components": [{"type": "Renderer", "material": "../../../../../../etc/passwd"}]}]})";
  const BadRun cases[] = {
      {"unknown flag", "--headless --frobnicate", "unknown option '--frobnicate' (see --help)"},
      {"bad frames", "--headless --frames zero", "--frames"},
      {"bad script",
       common() + "--scene " + fixture("probe.json") + " --input " + path("bad_input.txt"),
       "bad_input.txt:2:"},
      {"missing script", common() + "--input " + path("absent.txt"), "absent.txt"},
      {"bad scene", common() + "--scene " + path("bad_scene.json"),
       "bad_scene.json: /objects/0/components/0/type: unknown component type \"Nope\""},
      {"unknown scene", common() + "--scene no_such_scene --frames 1",
       "no scene named \"no_such_scene\""},
      {"tap on nothing",
       common() + "--scene " + fixture("probe.json") + " --frames 10 --input " +
           path("tap_nothing.txt"),
       "tap_nothing.txt:2: tap: no object named PlayButon on screen"},
      {"endless script", common() + "--scene " + fixture("probe.json") + " --input /dev/zero",
       "/dev/zero: more than 16777216 bytes, the most an input script may hold"},
      {"unwritable log",
       common() + "--scene " + fixture("probe.json") + " --frames 3 --log /dev/full",
       "cannot write the log file /dev/full (No space left on device)"},
      {"deep scene", common() + "--scene " + path("deep.json") + " --frames 1",
       "nested deeper than 200 arrays and objects"},
      {"asset outside", common() + "--scene " + path("outside.json") + " --frames 1",
       "leaves the asset folders"},
      {"longer step than the cap", common() + "--scene " + fixture("probe.json") + " --dt 0.34",
       "--dt: '0.34' is out of range"},
  };
  for (const BadRun& c : cases) {
    GameRun run = runGame(c.arguments);
    EXPECT_EQ(run.status, 2) << c.label << ": " << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.message)) << c.label;
  }
}

TEST_F(GameBinary, DamagedProgressFileIsSetAsideAndPlayGoesOn) {
  // The game has not run yet, and ofstream does not create missing folders.
  std::filesystem::create_directories(path("data"));
  std::ofstream(path("data/progress.db")) << "this is not a database, just some text that got here";
  GameRun run = runGame(common() + "--scene " + fixture("probe.json") + " --frames 5 --dump " +
                        path("out.json"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("was damaged"));
  // The name's ending varies, so only the prefix is compared, and one match among the folder's
  // entries is enough.
  bool setAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(path("data")))
    setAside |= entry.path().filename().string().starts_with("progress.db.damaged-");
  EXPECT_TRUE(setAside);
}

}  // namespace
