#include "platform/prefs/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "support/environment_guard.h"
#include "support/reporting_child.h"
#include "support/store_file.h"
#include "support/temp_folder.h"

namespace {

using qm::LogCapture;

namespace fs = std::filesystem;

// Named like the type so tests read SettingsStore.WriteSurvivesKill; the store itself is
// qm::SettingsStore.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override { path_ = (dir_ / qm::SettingsStore::kFileName).string(); }

  // Files in the test folder whose name starts with `prefix`.
  std::vector<std::string> filesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      // rfind from position 0 can match only at the start, which makes it a prefix test. The match
      // is on the bare name, but full paths are returned.
      if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
  }

  qm::test::TempFolder dir_{"settings"};
  // Only a name at first: nothing exists here until a store or a helper creates it.
  std::string path_;
};

// A path that cannot be opened gives an empty string, not a failure.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before a
// caller opens it.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

using qm::test::querySql;
using qm::test::retryUntilSaving;
using qm::test::runSql;

TEST_F(SettingsStore, AbsentKeysReadAsTheirDefaults) {
  // Two levels of folders are absent, so the opening has to create them as well as the file.
  std::string nested = (dir_ / "not" / "yet" / qm::SettingsStore::kFileName).string();
  LogCapture log;
  qm::SettingsStore store(nested);
  // path() waits for the opening to finish, so the check for the file below cannot come too early.
  EXPECT_EQ(store.path(), nested);
  EXPECT_TRUE(fs::exists(nested));
  EXPECT_EQ(store.getInt("TotalCoins"), 0);
  EXPECT_EQ(store.getInt("ShieldCount", 1), 1);
  EXPECT_EQ(store.getInt("bestDistance", -3), -3);
  EXPECT_FALSE(store.hasKey("TotalCoins"));
  EXPECT_TRUE(store.entries().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsStore, ValuesSurviveReopen) {
  // Keys are data, never SQL: quotes and statement text must come back unchanged.
  const std::string hostile = "x'); DROP TABLE settings; --";
  {
    qm::SettingsStore store(path_);
    store.setInt("TotalCoins", 120);
    store.setInt("TotalCoins", 95);  // overwrite, not a second row
    store.setInt("bestDistance", INT_MAX);
    store.setInt("ShieldCount", INT_MIN);
    store.setInt("", 4);
    store.setInt(hostile, -1);
    store.setInt("MagnetCount", 0);
    EXPECT_EQ(store.getInt("TotalCoins", 7), 95);
    EXPECT_TRUE(store.hasKey("MagnetCount"));
  }
  LogCapture log;
  qm::SettingsStore store(path_);
  // Entries come in byte order of their keys: the empty key first, then capitals before small
  // letters, with 'b' before 'x'.
  std::vector<std::pair<std::string, int>> expected = {{"", 4},
                                                       {"MagnetCount", 0},
                                                       {"ShieldCount", INT_MIN},
                                                       {"TotalCoins", 95},
                                                       {"bestDistance", INT_MAX},
                                                       {hostile, -1}};
  EXPECT_EQ(store.entries(), expected);
  // A stored 0 is a value, not an absence, so the default of 3 must not appear.
  EXPECT_EQ(store.getInt("MagnetCount", 3), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsStore, EachWriteIsCommittedBeforeItReturns) {
  qm::SettingsStore store(path_);
  store.setInt("Gun2BulletCount", 2);
  // A second connection sees the row while the store is still open: nothing is held back.
  EXPECT_EQ(querySql(path_, "SELECT value FROM settings WHERE key = 'Gun2BulletCount'"), "2");
  // The journal mode is recorded in the database file, so a separate connection can report what
  // the store chose.
  EXPECT_EQ(querySql(path_, "PRAGMA journal_mode"), "wal");
  store.setInt("Gun2BulletCount", 3);
  EXPECT_EQ(querySql(path_, "SELECT value FROM settings WHERE key = 'Gun2BulletCount'"), "3");
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  bool someRowsRead = false;  // rows of the damaged file still read and are carried over
  bool lost = true;           // progress could be gone, and the player is told
};

std::string randomBytes(size_t n) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

TEST_F(SettingsStore, DamagedFileIsSetAsideWithWhatStillReadsCarriedOver) {
  const std::vector<DamageCase> cases = {
      {"garbage bytes", [](const std::string& p) { writeFile(p, randomBytes(8192)); }},
      {"text file",
       [](const std::string& p) { writeFile(p, "TotalCoins=5000\nbestDistance=12\n"); }},
      {"truncated database",
       [](const std::string& p) {
         {
           qm::SettingsStore store(p);
           for (int i = 0; i < 300; ++i)
             store.setInt("a rather long key number " + std::to_string(i), i);
         }
         fs::resize_file(p, fs::file_size(p) / 2);
       },
       true},
      {"database header only",
       [](const std::string& p) {
         {
           qm::SettingsStore store(p);
           store.setInt("TotalCoins", 5);
         }
         fs::resize_file(p, 60);
       }},
      {"another program's database",
       [](const std::string& p) { runSql(p, "CREATE TABLE scores (name TEXT, points REAL)"); }},
      {"our table with another layout, holding words",
       [](const std::string& p) {
         runSql(p,
                "CREATE TABLE settings (key TEXT, value TEXT);"
                "INSERT INTO settings VALUES ('TotalCoins', 'lots')");
       }},
      {"our table with another layout, empty",
       [](const std::string& p) { runSql(p, "CREATE TABLE settings (key TEXT, value TEXT)"); },
       false, false},
      {"an empty file", [](const std::string& p) { writeFile(p, ""); }},
      {"a database whose table was dropped",
       [](const std::string& p) {
         {
           qm::SettingsStore store(p);
           store.setInt("TotalCoins", 5);
         }
         runSql(p, "DROP TABLE settings");
       }},
      {"a newer version's table beside every row of ours",
       [](const std::string& p) {
         {
           qm::SettingsStore store(p);
           store.setInt("a rather long key number 7", 7);
           store.setInt("a rather long key number 8", 8);
         }
         runSql(p,
                "CREATE TABLE extras (name TEXT);"
                // A key that is not text is no key of the game's: it is not carried, and
                // nothing the player had is lost with it.
                "INSERT INTO settings VALUES (CAST(X'FFFE41' AS TEXT), 3)");
       },
       true, false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path(), ec);
    c.make(path_);
    std::string original = readFile(path_);

    LogCapture log;
    std::vector<std::pair<std::string, int>> carried;
    {
      qm::SettingsStore store(path_);
      EXPECT_EQ(store.lostProgress(), c.lost);
      EXPECT_TRUE(store.saving());
      EXPECT_EQ(store.getInt("TotalCoins", 11), 11);
      carried = store.entries();
      // Every row carried over is one the damaged file held, with its own value.
      for (const auto& [key, value] : carried)
        EXPECT_EQ(key, "a rather long key number " + std::to_string(value));
      if (c.someRowsRead && c.lost) {
        EXPECT_GT(carried.size(), 100u);
        EXPECT_LT(carried.size(), 300u);
      } else if (c.someRowsRead) {
        EXPECT_EQ(carried.size(), 2u);
      } else {
        EXPECT_TRUE(carried.empty());
      }
      store.setInt("TotalCoins", 40);
    }
    std::vector<std::string> aside = filesStartingWith("progress.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), original);
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path_ + " "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];

    log.clear();
    qm::SettingsStore reopened(path_);
    EXPECT_EQ(reopened.getInt("TotalCoins"), 40);
    EXPECT_EQ(reopened.entries().size(), carried.size() + 1);
    EXPECT_FALSE(reopened.lostProgress());
    EXPECT_TRUE(log.lines().empty());
  }
}

// Overwrites the type byte of the table's leaf page that holds `key`, as a torn write would.
void breakLeafPageHolding(const std::string& path, const std::string& key) {
  std::string bytes = readFile(path);
  const size_t pageSize = 4096;
  // Starts at the second page, because the first begins with the file header and not with a type
  // byte. Steps by 4096, SQLite's default page size, so a database with other pages would not be
  // walked correctly.
  for (size_t page = pageSize; page + pageSize <= bytes.size(); page += pageSize) {
    if (bytes[page] != 0x0d) continue;  // a table leaf page
    // The key is looked for as raw bytes, which works because SQLite stores short text unbroken
    // within a page. An index page could hold the same text, but the type check above has already
    // passed it over.
    if (bytes.substr(page, pageSize).find(key) == std::string::npos) continue;
    bytes[page] = 0x7f;
    writeFile(path, bytes);
    return;
  }
  FAIL() << "no table leaf page holds " << key;
}

TEST_F(SettingsStore, ADamagedPageLosesOnlyTheRowsOnIt) {
  // Adding 1000 keeps the numbers at four digits, so no key is part of another and the byte search
  // finds the right one. At 48 bytes a key, 500 rows need several pages, and one 4096-byte page
  // has room for at most 85 keys, so losing one leaves over 400.
  auto keyOf = [](int i) { return "row " + std::string(40, '.') + std::to_string(1000 + i); };
  {
    qm::SettingsStore store(path_);
    store.update([&](qm::PrefsEdit& edit) {
      for (int i = 0; i < 500; ++i) edit.setInt(keyOf(i), i);
      return true;
    });
  }
  breakLeafPageHolding(path_, keyOf(250));
  LogCapture log;
  qm::SettingsStore store(path_);
  EXPECT_TRUE(store.lostProgress());
  std::vector<std::pair<std::string, int>> rows = store.entries();
  EXPECT_GT(rows.size(), 400u);
  EXPECT_LT(rows.size(), 500u);
  // The value says which key it must stand beside, so a row joined from two others would show.
  for (const auto& [key, value] : rows) EXPECT_EQ(key, keyOf(value));
  // Rows on both sides of the damaged page are kept.
  EXPECT_EQ(store.getInt(keyOf(0), -1), 0);
  EXPECT_EQ(store.getInt(keyOf(499), -1), 499);
  EXPECT_EQ(store.getInt(keyOf(250), -1), -1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(std::to_string(rows.size()) + " values"), std::string::npos)
      << log.lines()[0];
  // Counted in the file by another connection, so the rescued rows are not merely held in memory.
  EXPECT_EQ(querySql(path_, "SELECT count(*) FROM settings"), std::to_string(rows.size()));
}

TEST_F(SettingsStore, TwoStoresOnOneFileSeeEachOthersChanges) {
  qm::SettingsStore mine(path_);
  mine.setInt("TotalCoins", 1000);
  qm::SettingsStore other(path_);
  EXPECT_EQ(other.getInt("TotalCoins"), 1000);
  // The other copy banks a run; this one then buys a shield for 200.
  other.setInt("TotalCoins", 5000);
  // This store last wrote 1000 itself, so answering from what it remembers would fail here.
  EXPECT_EQ(mine.getInt("TotalCoins"), 5000);
  // The edit reads current values: 5000 - 200 = 4800. Worked out from the remembered 1000 it would
  // store 800 and wipe out the other copy's run.
  EXPECT_TRUE(mine.update([](qm::PrefsEdit& edit) {
    edit.setInt("ShieldCount", edit.getInt("ShieldCount") + 1);
    edit.setInt("TotalCoins", edit.getInt("TotalCoins") - 200);
    return true;
  }));
  EXPECT_EQ(other.getInt("TotalCoins"), 4800);
  EXPECT_EQ(other.getInt("ShieldCount"), 1);
  EXPECT_TRUE(other.hasKey("ShieldCount"));
  // A change that refuses leaves both stores and the file as they were.
  EXPECT_FALSE(other.update([](qm::PrefsEdit& edit) {
    // The 0 is set inside the edit and then refused by returning false, so it must reach neither
    // store nor the file.
    edit.setInt("TotalCoins", 0);
    return false;
  }));
  EXPECT_EQ(other.getInt("TotalCoins"), 4800);
  EXPECT_EQ(mine.getInt("TotalCoins"), 4800);
  EXPECT_EQ(querySql(path_, "SELECT value FROM settings WHERE key = 'TotalCoins'"), "4800");
  // Another program's write is seen as well.
  runSql(path_, "UPDATE settings SET value = 7 WHERE key = 'TotalCoins'");
  EXPECT_EQ(mine.getInt("TotalCoins"), 7);
  EXPECT_EQ(mine.entries(), other.entries());
}

// Adds 1 to "TotalCoins" `times` times, each as one read-modify-write.
void addOneAtATime(qm::SettingsStore& store, int times) {
  for (int i = 0; i < times; ++i)
    store.update([](qm::PrefsEdit& edit) {
      // Reading inside the edit is what makes this work across processes. If two of them read 5
      // beforehand, both would write 6 and one addition would be lost.
      edit.setInt("TotalCoins", edit.getInt("TotalCoins") + 1);
      return true;
    });
}

TEST_F(SettingsStore, TwoProcessesAddingToOneValueLoseNothing) {
  constexpr int kEach = 150;
  { qm::SettingsStore(path_).setInt("TotalCoins", 0); }
  // The store that wrote the 0 is already destroyed, since an open SQLite connection must not be
  // carried across a fork. Each process opens its own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    qm::setLogToStderr(false);
    qm::SettingsStore store(path_, qm::SettingsStore::Opening::InPlace);
    addOneAtATime(store, kEach);
    // _exit skips the test runner's and fixture's cleanup, which in the child would delete the
    // folder the parent is still using. The exit status carries saving() back.
    _exit(store.saving() ? 0 : 1);
  }
  {
    qm::SettingsStore store(path_, qm::SettingsStore::Opening::InPlace);
    addOneAtATime(store, kEach);
    EXPECT_TRUE(store.saving());
  }
  int status = 0;
  // The total is final only once the child has ended, so the wait comes before the query: 150 from
  // each side makes 300.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(querySql(path_, "SELECT value FROM settings WHERE key = 'TotalCoins'"),
            std::to_string(2 * kEach));
}

TEST_F(SettingsStore, FolderAtTheFilesPlaceIsSetAsideWithItsContents) {
  // Makes path_ itself a folder, where the store expects its file.
  fs::create_directories(path_);
  writeFile(path_ + "/notes.txt", "mine");
  LogCapture log;
  {
    qm::SettingsStore store(path_);
    EXPECT_EQ(store.getInt("TotalCoins", 11), 11);
    store.setInt("TotalCoins", 40);
  }
  std::vector<std::string> aside = filesStartingWith("progress.db.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0] + "/notes.txt"), "mine");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("a folder"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find(aside[0]), std::string::npos) << log.lines()[0];
  qm::SettingsStore reopened(path_);
  EXPECT_EQ(reopened.getInt("TotalCoins"), 40);
}

TEST_F(SettingsStore, OddValuesInTheFileAreClampedOrIgnored) {
  // The layout is the expected one and only the values are odd, so the file must not be treated as
  // damaged. SQLite keeps 'lots' as text even in an INTEGER column.
  runSql(path_,
         "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         "INSERT INTO settings VALUES ('big', 5000000000), ('small', -5000000000),"
         " ('words', 'lots'), ('fine', 7);");
  LogCapture log;
  qm::SettingsStore store(path_);
  // 5000000000 is above INT_MAX, 2147483647, so it is held at that limit and not wrapped round.
  EXPECT_EQ(store.getInt("big"), INT_MAX);
  EXPECT_EQ(store.getInt("small"), INT_MIN);
  EXPECT_EQ(store.getInt("words", -2), -2);
  EXPECT_EQ(store.getInt("fine"), 7);
  // One line for each of the three odd rows; 'fine' adds none.
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(filesStartingWith("progress.db.damaged-").empty());
}

TEST_F(SettingsStore, FailedWriteIsLoggedKeptAndSavedLater) {
  LogCapture log;
  {
    qm::SettingsStore store(path_);
    store.setInt("TotalCoins", 1);

    // A file size limit makes the next append to the log fail the way a full disk does.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write return an error for the store to handle.
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    // The limit is the log's present size, so it cannot grow by a byte. Only the soft limit is
    // lowered; the hard one stays, which allows it to be raised again.
    tight.rlim_cur = static_cast<rlim_t>(fs::file_size(path_ + "-wal"));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    store.setInt("TotalCoins", 250);
    store.setInt("ShieldCount", 3);
    // The limit covers the whole process, so it is lifted before the checks below write through
    // another connection.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    // One line for each of the two failed writes.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(store.getInt("TotalCoins"), 250);
    EXPECT_EQ(store.getInt("ShieldCount"), 3);
    EXPECT_EQ(querySql(path_, "SELECT value FROM settings WHERE key = 'TotalCoins'"), "1");
    // Another connection's write does not bring back the file's old values over unsaved ones.
    runSql(path_, "INSERT INTO settings VALUES ('bestDistance', 12)");
    // The other connection's new row shows up while the unsaved 250 still wins over the 1 in the
    // file.
    EXPECT_EQ(store.getInt("bestDistance"), 12);
    EXPECT_EQ(store.getInt("TotalCoins"), 250);

    // Once the disk takes writes again, the values that failed go in with the next one.
    store.setInt("MagnetCount", 2);
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(querySql(path_, "SELECT value FROM settings WHERE key = 'TotalCoins'"), "250");
  }
  // Still two: neither catching up nor closing the store logs anything more.
  EXPECT_EQ(log.lines().size(), 2u);
  qm::SettingsStore reopened(path_);
  std::vector<std::pair<std::string, int>> expected = {
      {"MagnetCount", 2}, {"ShieldCount", 3}, {"TotalCoins", 250}, {"bestDistance", 12}};
  EXPECT_EQ(reopened.entries(), expected);
}

TEST_F(SettingsStore, UnopenableLocationPlaysOnInMemoryAndIsRetried) {
  // The folder the store wants is a plain file, so nothing can be created under it.
  writeFile((dir_ / "blocked").string(), "x");
  std::string path = (dir_ / "blocked" / qm::SettingsStore::kFileName).string();
  LogCapture log;
  qm::SettingsStore store(path);
  EXPECT_EQ(store.path(), path);  // waits for the opening, which runs on a thread of its own
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(path), std::string::npos);
  EXPECT_FALSE(store.saving());
  store.setInt("TotalCoins", 9);
  EXPECT_EQ(store.getInt("TotalCoins"), 9);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(readFile((dir_ / "blocked").string()), "x");
  store.retry();
  EXPECT_FALSE(store.saving());

  // Once the place can be had, a retry opens the file and writes what the session set.
  fs::remove(dir_ / "blocked");
  EXPECT_TRUE(retryUntilSaving(store));
  store.setInt("ShieldCount", 2);
  EXPECT_EQ(querySql(path, "SELECT value FROM settings WHERE key = 'TotalCoins'"), "9");
  EXPECT_EQ(querySql(path, "SELECT value FROM settings WHERE key = 'ShieldCount'"), "2");
}

TEST_F(SettingsStore, DefaultDataDirFollowsXdgDataHome) {
  std::string dataDir;
  {
    qm::test::EnvironmentGuard environment{"XDG_DATA_HOME"};
    setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    dataDir = qm::SettingsStore::defaultDataDir();
  }
  EXPECT_EQ(dataDir.rfind(dir_.string() + "/quillmarsh", 0), 0u) << dataDir;
  EXPECT_NE(dataDir.back(), '/');
  EXPECT_TRUE(fs::is_directory(dataDir));
}

// Kill test: a child writes an increasing counter under several keys as fast as it can and
// reports every write that returned; the parent kills it at random moments.
constexpr int kKillKeys = 4;
const std::array<std::string, kKillKeys> kKillKeyNames = {"TotalCoins", "bestDistance",
                                                          "ShieldCount", "Gun3BulletCount"};

// Sent through the pipe as raw bytes, which works because both ends are the same program after a
// fork. `key` is an index into kKillKeyNames.
struct WriteReport {
  int key;
  int value;
};

[[noreturn]] void runWriter(const std::string& path, int reportFd) {
  qm::setLogToStderr(false);
  qm::SettingsStore store(path);
  int counter = 0;
  // Carries on from the highest value stored, so numbers keep rising from one round to the next.
  for (const std::string& key : kKillKeyNames) counter = std::max(counter, store.getInt(key));
  // Never outlive a parent that failed before killing us.
  auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int i = 0; std::chrono::steady_clock::now() < stopAt; ++i) {
    // One counter serves the four keys in turn: from 0, the first gets 1, 5, 9 and the second 2,
    // 6, 10. A larger number therefore means a later write, whichever key it is under.
    WriteReport report{i % kKillKeys, ++counter};
    store.setInt(kKillKeyNames[report.key], report.value);
    // Reported only after setInt has returned, so a report stands for a finished write. Reporting
    // first would make a write cut off by the kill look like a lost one.
    if (write(reportFd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) break;
  }
  _exit(0);
}

// Reads whole reports until `deadline` (or end of stream when there is none).
void readReports(qm::test::ReportingChild& writer,
                 std::optional<std::chrono::steady_clock::time_point> deadline,
                 std::array<int, kKillKeys>& lastReported, int& highest) {
  WriteReport report{};
  while (writer.read(report, deadline)) {
    ASSERT_TRUE(report.key >= 0 && report.key < kKillKeys);
    lastReported[report.key] = report.value;
    highest = std::max(highest, report.value);
  }
}

TEST_F(SettingsStore, WriteSurvivesKill) {
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 250);
  std::array<int, kKillKeys> lastReported{};
  int highest = 0;

  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    qm::test::ReportingChild writer([&](int fd) { runWriter(path_, fd); });
    auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(rng));
    readReports(writer, killAt, lastReported, highest);
    EXPECT_TRUE(writer.kill());
    readReports(writer, std::nullopt, lastReported, highest);

    // A kill while the very first store is still being built beside its place leaves no file
    // there yet (the next opening builds it again); nothing can have been reported saved then.
    if (fs::exists(path_)) {
      EXPECT_EQ(querySql(path_, "PRAGMA integrity_check"), "ok");
    } else {
      EXPECT_EQ(highest, 0) << "writes were reported before the store was in its place";
    }
    LogCapture log;
    qm::SettingsStore store(path_);
    EXPECT_TRUE(log.lines().empty());
    int highestStored = highest;
    for (int k = 0; k < kKillKeys; ++k) {
      int stored = store.getInt(kKillKeyNames[k]);
      EXPECT_GE(stored, lastReported[k]) << kKillKeyNames[k];
      // At most one write was in flight when the kill landed.
      EXPECT_LE(stored, highest + 1) << kKillKeyNames[k];
      highestStored = std::max(highestStored, stored);
    }
    // The next writer counts on from what is stored, which may be that unreported write.
    highest = highestStored;
  }
  EXPECT_GT(highest, 0);
  EXPECT_TRUE(filesStartingWith("progress.db.damaged-").empty());
}

}  // namespace
