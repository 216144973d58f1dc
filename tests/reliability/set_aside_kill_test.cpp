// Setting a damaged store aside under SIGKILL: a child opens a store file that needs setting
// aside (a table of a newer version beside ours, half of our rows still in the write-ahead log)
// and is killed at a random moment of the set-aside. Afterwards, opening the store must find
// every row the damaged file held, whether the kill came before the swap, in it, or after it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/settings_store.h"
#include "support/reporting_child.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 40;

std::string keyOf(int i) { return "key " + std::to_string(i); }
int valueOf(int i) { return 1000 + 7 * i; }

void exec(sqlite3* db, const char* sql) {
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

void insertRows(sqlite3* db, int from, int to) {
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO settings VALUES (?1, ?2)", -1, &insert, nullptr),
            SQLITE_OK);
  for (int i = from; i < to; ++i) {
    std::string key = keyOf(i);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, valueOf(i));
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
}

// A store as a newer version leaves it: our rows (half of them only in the log, as after a
// crash) and a table this version does not know.
void makeStoreToSetAside(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  exec(db, "PRAGMA journal_mode=WAL");
  exec(db, "PRAGMA synchronous=OFF");
  exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  insertRows(db, 0, kRows / 2);
  exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  exec(db, "PRAGMA wal_autocheckpoint=0");
  exec(db, "BEGIN");
  insertRows(db, kRows / 2, kRows);
  exec(db, "CREATE TABLE extras (name TEXT)");
  exec(db, "COMMIT");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

void emptyFolder(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path(), ec);
}

TEST(SetAsideUnderKill, EveryRowTheDamagedFileHeldIsFoundAfterAKillAtAnyMoment) {
  const char* longRun = std::getenv("QM_LONG_RELIABILITY");
  const int kills = longRun && *longRun == '1' ? 1000 : 200;
  const test::TempFolder dir("set-aside-kill");
  const std::string path = (dir / SettingsStore::kFileName).string();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  // How long one set-aside takes here: the kills land anywhere in it, and a little after.
  makeStoreToSetAside(path);
  auto started = Clock::now();
  {
    LogCapture log;
    SettingsStore store(path, SettingsStore::Opening::InPlace);
    ASSERT_EQ(store.getInt(keyOf(kRows - 1)), valueOf(kRows - 1));
  }
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  std::uniform_int_distribution<long> killAfterUs(0, span.count() * 3 / 2);
  int killedInside = 0, roundsWithLoss = 0;

  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    emptyFolder(dir);
    makeStoreToSetAside(path);
    test::ReportingChild child([&](int) {
      setLogToStderr(false);
      SettingsStore store(path, SettingsStore::Opening::InPlace);
      _exit(0);
    });
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
    killedInside += child.kill();

    LogCapture log;
    SettingsStore store(path, SettingsStore::Opening::InPlace);
    int found = 0;
    for (int i = 0; i < kRows; ++i) found += store.getInt(keyOf(i), -1) == valueOf(i);
    if (found < kRows) ++roundsWithLoss;
    EXPECT_EQ(found, kRows) << "rows lost";
    EXPECT_TRUE(store.saving());
    EXPECT_FALSE(store.lostProgress());
  }
  EXPECT_EQ(roundsWithLoss, 0) << "of " << kills << " kills";
  EXPECT_GT(killedInside, kills / 4);
  RecordProperty("killed_inside_the_set_aside", killedInside);
}

}  // namespace
}  // namespace qm
