// The game's progress under SIGKILL: a child process plays purchases in the real store and run
// ends through the real score card, with the progress in a real settings store, and reports
// every action before it starts and the stored values once it returned. The parent kills it at
// random moments. Afterwards the file must pass SQLite's integrity check and hold, as a whole,
// either the values after the last action that returned or the ones the action in flight would
// have written (found by replaying that action on the game in memory): never some keys of one
// and some of the other. Twenty kills (a few hundred
// actions) by default; QM_LONG_RELIABILITY=1 (scripts/test --long) makes it two hundred.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "front_end/progress_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/settings_store.h"
#include "platform/scene/scene_manager.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/frame_steps.h"
#include "support/reporting_child.h"
#include "support/store_file.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAbsentMark = INT_MIN;  // a key never written (absent and 0 are not the same)
using test::kFrame;

using Values = std::array<int, progress::kAll.size()>;

// One thing the player does that writes progress.
enum class Kind : int { RunEnd, BuyShield, BuyMagnet, BuyAmmo };
struct Action {
  Kind kind = Kind::RunEnd;
  int amount = 0;      // run end: coins collected; ammunition: the gun (2..5)
  float distance = 0;  // run end
};

// What the child writes down its pipe: an action about to start, or the values after it.
struct Report {
  int done;  // 0: `action` starts now; 1: `values` are stored
  int seq;
  Action action;
  Values values;
};

Values storedValues(const Engine& engine) {
  Values values{};
  for (std::size_t i = 0; i < progress::kAll.size(); ++i)
    values[i] = engine.getInt(progress::kAll[i].key, kAbsentMark);
  return values;
}

// The game as the child plays it, and as the parent replays one action: the two scenes that
// write progress, driven the way a player would.
class Player {
 public:
  explicit Player(std::string dataDir)
      : engine_(EngineConfig{{1920, 1080}, 3, std::move(dataDir), {}, nullptr}) {}

  Engine& engine() { return engine_; }

  void show(const std::string& scene) {
    if (engine_.scenes().activeSceneName() == scene) return;
    if (engine_.scenes().activeSceneName().empty()) {
      engine_.scenes().loadNow(scene);
    } else {
      engine_.scenes().loadScene(scene);
      frame();
    }
    frame();
    if (scene == "Mainmenu") {
      tap("StoreBtn");
      for (int i = 0; i < 36; ++i) frame();  // the store slides in
    }
  }

  void perform(const Action& action) {
    if (action.kind == Kind::RunEnd) {
      show("gameplay");
      InGameUIController* card = InGameUIController::Static.get();
      ASSERT_NE(card, nullptr);
      card->CollectedCoins = action.amount;
      card->finalDistance = action.distance;
      card->EnableFinalScoreUI();
      frame();
      return;
    }
    show("Mainmenu");
    switch (action.kind) {
      case Kind::BuyShield:
        return tap("BuyShieldt");
      case Kind::BuyMagnet:
        return tap("BuyMagnet");
      default:
        return tap("BuyGun" + std::to_string(action.amount) + "Bullet");
    }
  }

 private:
  void frame(std::optional<glm::vec2> down = {}, std::optional<glm::vec2> up = {}) {
    engine_.input().beginFrame();
    if (down) engine_.input().mouseDown(*down);
    if (up) engine_.input().mouseUp(*up);
    engine_.frame(kFrame);
  }
  void tap(const std::string& name) {
    GameObject* target = engine_.world().find(name);
    ASSERT_NE(target, nullptr) << name;
    auto point = engine_.screenPointOf(*target);
    ASSERT_TRUE(point.has_value()) << name;
    frame(point);
    frame({}, point);
  }

  Engine engine_;
};

// The child's next action: coins come from run ends, and only goods the store will sell are
// asked for, so that every action writes.
Action nextAction(std::mt19937& rng, const Values& now) {
  const int coins = now[0] == kAbsentMark ? 0 : now[0];
  std::uniform_int_distribution<int> pick(0, 9);
  int roll = pick(rng);
  if (coins < 1000 || roll < 3)
    return {Kind::RunEnd, 200 + 37 * roll,
            100.0f + static_cast<float>(std::uniform_int_distribution<int>(0, 5000)(rng)) * 0.5f};
  const int magnet = now[3] == kAbsentMark ? 0 : now[3];
  if (roll == 3 && magnet < progress::kMagnetTopLevel) return {Kind::BuyMagnet, 0, 0};
  if (roll >= 7) return {Kind::BuyAmmo, 2 + roll - 7 + (roll == 9 ? 1 : 0), 0};
  return {Kind::BuyShield, 0, 0};
}

[[noreturn]] void playUntilKilled(const std::string& dataDir, unsigned seed, int fd) {
  setLogToStderr(false);
  Player player(dataDir);
  std::mt19937 rng(seed);
  Report report{};
  report.done = 1;
  report.values = storedValues(player.engine());
  if (write(fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(1);
  // Never outlive a parent that failed before killing us.
  const auto stopAt = Clock::now() + std::chrono::seconds(60);
  for (int seq = 1; Clock::now() < stopAt; ++seq) {
    Report intent{0, seq, nextAction(rng, report.values), report.values};
    if (write(fd, &intent, sizeof intent) != static_cast<ssize_t>(sizeof intent)) break;
    player.perform(intent.action);
    report = Report{1, seq, intent.action, storedValues(player.engine())};
    if (write(fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) break;
  }
  _exit(0);
}

// What the parent has heard: the last values that were stored, and the action after them.
struct Heard {
  Values stored{};
  int storedSeq = -1;
  std::optional<Action> inFlight;  // started after `stored`
  int completed = 0, runEnds = 0;
};

// Reads whole reports until `enough` actions completed, the deadline passes or the pipe ends.
void listen(test::ReportingChild& child, Heard& heard, int enough, Clock::time_point deadline) {
  Report report{};
  while (heard.completed < enough && child.read(report, deadline)) {
    if (report.done) {
      heard.stored = report.values;
      heard.storedSeq = report.seq;
      heard.inFlight.reset();
      if (report.seq > 0) ++heard.completed;
      if (report.seq > 0 && report.action.kind == Kind::RunEnd) ++heard.runEnds;
    } else {
      heard.inFlight = report.action;
    }
  }
}

// The values `action` leaves when it starts from `before`, played on the game in memory.
Values replay(const Values& before, const Action& action) {
  Player player("");
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] != kAbsentMark) player.engine().setInt(progress::kAll[i].key, before[i]);
  player.perform(action);
  return storedValues(player.engine());
}

std::string describe(const Values& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i)
    text += std::string(i ? ", " : "") + std::string(progress::kAll[i].key) + " " +
            (values[i] == kAbsentMark ? "absent" : std::to_string(values[i]));
  return text;
}

TEST(ProgressUnderKill, PurchasesAndRunEndsKeepEveryWriteThatReturned) {
  const char* longRun = std::getenv("QM_LONG_RELIABILITY");
  const int kills = longRun && *longRun == '1' ? 200 : 20;
  const test::TempFolder dir("progress-kill");
  const std::string path = (dir / SettingsStore::kFileName).string();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  int actions = 0, runEnds = 0, midAction = 0;

  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    test::ReportingChild child([&](int fd) { playUntilKilled(dir.string(), rng(), fd); });
    Heard heard;
    // A random number of actions, then a random moment inside the next one or two.
    listen(child, heard, std::uniform_int_distribution<int>(2, 40)(rng),
           Clock::now() + std::chrono::seconds(30));
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    const bool killed = child.kill();
    listen(child, heard, INT_MAX, Clock::now() + std::chrono::seconds(10));
    ASSERT_TRUE(killed) << "the child stopped early";
    ASSERT_GE(heard.storedSeq, 0) << "the child never started";
    actions += heard.completed;
    runEnds += heard.runEnds;

    ASSERT_EQ(test::querySql(path, "PRAGMA integrity_check"), "ok");
    Values after;
    {
      LogCapture log;
      Player reopened(dir.string());
      after = storedValues(reopened.engine());
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    Values wouldBe = heard.stored;
    if (heard.inFlight) {
      ++midAction;
      wouldBe = replay(heard.stored, *heard.inFlight);
    }
    EXPECT_TRUE(after == heard.stored || after == wouldBe)
        << "stored " << describe(after) << "; returned " << describe(heard.stored) << "; in flight "
        << describe(wouldBe);
  }
  EXPECT_GT(actions, kills);
  EXPECT_GT(runEnds, 0);
  EXPECT_GT(actions - runEnds, 0);  // purchases
  RecordProperty("actions", actions);
  RecordProperty("run_ends", runEnds);
  RecordProperty("kills_inside_an_action", midAction);
}

// The commits in the store's write-ahead log since it was last started over: frames of the
// current generation (their salts match the log's header) that end a transaction.
int commitsInLog(const std::string& path) {
  std::ifstream in(path + "-wal", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(log[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(log[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(log[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(log[at + 3]));
  };
  constexpr std::size_t kHeader = 32, kFrameHeader = 24;
  if (log.size() < kHeader) return 0;
  const std::size_t pageSize = word(8);
  int commits = 0;
  for (std::size_t at = kHeader; at + kFrameHeader + pageSize <= log.size();
       at += kFrameHeader + pageSize) {
    if (word(at + 8) != word(16) || word(at + 12) != word(20)) break;
    commits += word(at + 4) != 0;  // the database's size after a commit; 0 inside one
  }
  return commits;
}

TEST(ProgressCommits, ARunEndBanksItsBestAndItsCoinsInOneCommit) {
  const test::TempFolder dir("run-end-commit");
  {
    Player player(dir.string());
    player.perform({Kind::RunEnd, 40, 120.0f});
    const std::string path = player.engine().settingsStore()->path();
    const int before = commitsInLog(path);
    player.perform({Kind::RunEnd, 52, 231.0f});  // a new best and coins
    EXPECT_EQ(commitsInLog(path) - before, 1);
    EXPECT_EQ(player.engine().getInt(progress::kTotalCoins, 0), 92);
    EXPECT_EQ(player.engine().getInt(progress::kBestDistance, 0), 231);
  }
}

}  // namespace
}  // namespace qm
