// The settings store when its file cannot be written or is swapped under it: a full disk, a
// read-only folder, another program's lock, another copy of the game setting the file aside.
// The session's changes must end up added to what the file holds, never written over it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/settings_store.h"
#include "support/store_file.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr int kStoredCoins = 5000;
constexpr int kStoredBest = 777;
constexpr int kRunCoins = 52;
constexpr float kRunDistance = 231.0f;

using test::retryUntilSaving;
using test::runSql;

std::optional<int> storedInt(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<int> value;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    std::string sql = "SELECT value FROM settings WHERE key = '" + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// What the game's run end does: the coins added, the best raised when the run went further.
void bankRun(SettingsStore& store, int coins, float distance) {
  store.update([coins, distance](PrefsEdit& edit) {
    if (distance > static_cast<float>(edit.getInt("bestDistance")))
      edit.setInt("bestDistance", static_cast<int>(std::lround(distance)));
    edit.setInt("TotalCoins", edit.getInt("TotalCoins") + coins);
    return true;
  });
}

// Another program holding the store's lock (SQLite's exclusive locking mode keeps every other
// connection out, readers too) until release().
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int toHolder[2], fromHolder[2];
    if (pipe(toHolder) != 0 || pipe(fromHolder) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      sqlite3* db = nullptr;
      bool locked = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db,
                                 "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                 "SELECT count(*) FROM settings",
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
      char byte = locked ? 'L' : 'F';
      if (write(fromHolder[1], &byte, 1) != 1) _exit(1);
      if (read(toHolder[0], &byte, 1) != 1) _exit(1);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(toHolder[0]);
    close(fromHolder[1]);
    release_ = toHolder[1];
    char byte = 0;
    locked_ = read(fromHolder[0], &byte, 1) == 1 && byte == 'L';
    close(fromHolder[0]);
  }
  ~LockHolder() { release(); }
  bool locked() const { return locked_; }
  void release() {
    if (pid_ <= 0) return;
    char byte = 'R';
    if (write(release_, &byte, 1) != 1) kill(pid_, SIGKILL);
    close(release_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

class SettingsStoreFailure : public ::testing::Test {
 protected:
  void SetUp() override { storeInAFreshFolder(); }
  // A new folder (the one before goes) holding a store with the progress stored earlier.
  void storeInAFreshFolder() {
    folder_.reset();
    folder_.emplace("store-failure");
    path_ = (dir() / SettingsStore::kFileName).string();
    SettingsStore store(path_, SettingsStore::Opening::InPlace);
    store.setInt("TotalCoins", kStoredCoins);
    store.setInt("bestDistance", kStoredBest);
  }
  const fs::path& dir() const { return folder_->path(); }

  std::optional<test::TempFolder> folder_;
  std::string path_;
};

// A way for the store to fail from its opening on, and its end.
struct Trigger {
  const char* name;
  std::function<bool(const fs::path& dir, const std::string& path)> start;  // false: cannot here
  std::function<void()> stop;
  bool shown;  // the progress in the file is shown while it fails
};

// What one session saw and left, reported by the child process that played it.
struct Session {
  int shownCoins = -1, shownBest = -1;  // right after the opening
  int savingWhileFailing = -1;
  int savedAgain = -1;
  int fileCoins = -1, fileBest = -1;  // in the file once it saves again
};

std::unique_ptr<LockHolder> heldLock;
struct rlimit savedLimit {};

std::vector<Trigger> triggers() {
  return {
      {"a full disk",
       [](const fs::path&, const std::string&) {
         // A file size limit of 0 fails every write the way a full disk does; the write-ahead
         // log's shared memory cannot be made.
         signal(SIGXFSZ, SIG_IGN);
         getrlimit(RLIMIT_FSIZE, &savedLimit);
         struct rlimit none = savedLimit;
         none.rlim_cur = 0;
         return setrlimit(RLIMIT_FSIZE, &none) == 0;
       },
       [] { setrlimit(RLIMIT_FSIZE, &savedLimit); }, true},
      {"a read-only data folder",
       [](const fs::path& dir, const std::string&) {
         // Root passes every permission check: the session runs as nobody, who owns the folder.
         if (geteuid() == 0) {
           for (const auto& entry : fs::directory_iterator(dir))
             if (chown(entry.path().c_str(), 65534, 65534) != 0) return false;
           if (chown(dir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
             return false;
         }
         return chmod(dir.c_str(), 0555) == 0;
       },
       [] {}, true},
      {"another program holding the lock",
       [](const fs::path&, const std::string& path) {
         heldLock = std::make_unique<LockHolder>(path);
         return heldLock->locked();
       },
       [] { heldLock.reset(); }, false},
  };
}

// Plays one session in a child process (the triggers change the process: its file size limit,
// its user): the store opens while failing, a run of 52 coins and 231 units is banked, the
// failure ends, and the store is retried until it saves.
Session playWhileFailing(const Trigger& trigger, const fs::path& dir, const std::string& path) {
  int report[2];
  if (pipe(report) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    setLogToStderr(false);
    Session session;
    if (trigger.start(dir, path)) {
      {
        SettingsStore store(path, SettingsStore::Opening::InPlace);
        session.shownCoins = store.getInt("TotalCoins");
        session.shownBest = store.getInt("bestDistance");
        bankRun(store, kRunCoins, kRunDistance);
        session.savingWhileFailing = store.saving();
        trigger.stop();
        chmod(dir.c_str(), 0755);
        session.savedAgain = retryUntilSaving(store);
      }
      session.fileCoins = storedInt(path, "TotalCoins").value_or(-1);
      session.fileBest = storedInt(path, "bestDistance").value_or(-1);
    }
    _exit(write(report[1], &session, sizeof session) == sizeof session ? 0 : 1);
  }
  close(report[1]);
  Session session;
  if (read(report[0], &session, sizeof session) != sizeof session) session = {};
  close(report[0]);
  waitpid(child, nullptr, 0);
  return session;
}

TEST_F(SettingsStoreFailure, ASessionThatCannotWriteAddsItsChangesToWhatTheFileHolds) {
  for (const Trigger& trigger : triggers()) {
    SCOPED_TRACE(trigger.name);
    storeInAFreshFolder();
    Session session = playWhileFailing(trigger, dir(), path_);
    ASSERT_NE(session.savingWhileFailing, -1) << "the failure could not be made here";
    if (trigger.shown) {
      EXPECT_EQ(session.shownCoins, kStoredCoins);
      EXPECT_EQ(session.shownBest, kStoredBest);
    }
    EXPECT_EQ(session.savingWhileFailing, 0);
    EXPECT_EQ(session.savedAgain, 1);
    EXPECT_EQ(session.fileCoins, kStoredCoins + kRunCoins);
    EXPECT_EQ(session.fileBest, kStoredBest);
  }
}

TEST_F(SettingsStoreFailure, ARetryNeverWaitsForALock) {
  LockHolder lock(path_);
  ASSERT_TRUE(lock.locked());
  LogCapture log;
  SettingsStore store(path_, SettingsStore::Opening::InPlace);
  bankRun(store, kRunCoins, kRunDistance);
  EXPECT_FALSE(store.saving());
  // The retry starts beside the game; the lock goes away while it waits for it. A retry that
  // waited on this thread would have given up before the release.
  store.retry();
  lock.release();
  auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!store.saving() && std::chrono::steady_clock::now() < giveUpAt)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(store.saving());
  EXPECT_EQ(store.getInt("TotalCoins"), kStoredCoins + kRunCoins);
  EXPECT_EQ(storedInt(path_, "TotalCoins"), kStoredCoins + kRunCoins);
}

TEST_F(SettingsStoreFailure, ACopyWhoseFileWasSetAsideWritesIntoTheOneThatTookItsPlace) {
  LogCapture log;
  SettingsStore other(path_, SettingsStore::Opening::InPlace);
  EXPECT_EQ(other.getInt("TotalCoins"), kStoredCoins);
  // A newer version adds a table; this version, started next, sets the file aside.
  runSql(path_, "CREATE TABLE extras (name TEXT)");
  {
    SettingsStore mine(path_, SettingsStore::Opening::InPlace);
    EXPECT_FALSE(mine.lostProgress());
    EXPECT_EQ(mine.getInt("TotalCoins"), kStoredCoins);
  }
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir()))
    if (std::string name = entry.path().filename().string();
        name.find(".damaged-") != std::string::npos && std::isdigit(name.back()))
      aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);

  bankRun(other, kRunCoins, kRunDistance);
  EXPECT_TRUE(other.saving());
  EXPECT_EQ(storedInt(path_, "TotalCoins"), kStoredCoins + kRunCoins);
  EXPECT_EQ(storedInt(aside[0].string(), "TotalCoins"), kStoredCoins);
}

}  // namespace
}  // namespace qm
