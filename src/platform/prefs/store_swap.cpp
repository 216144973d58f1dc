#include "platform/prefs/store_swap.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace qm {

namespace {

namespace fs = std::filesystem;

std::string freshPath(const std::string& path) { return path + ".fresh"; }
std::string readyPath(const std::string& path) { return path + ".ready"; }

// A rename or a new name is durable only once the folder that lists it is fsync'd.
void syncFolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void removeWithJournal(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

bool run(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// Writes `rows` into a new file at `at` in one transaction; the rollback journal (not a
// write-ahead log) leaves everything in the one file once the commit returns.
bool writeStoreFile(const std::string& at, const StoreValues& rows, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(at.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK;
  if (!ok) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  ok = ok && run(db, "PRAGMA journal_mode=DELETE", error) &&
       run(db, "PRAGMA synchronous=FULL", error) && run(db, "BEGIN IMMEDIATE", error) &&
       run(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL)", error);
  sqlite3_stmt* insert = nullptr;
  if (ok && sqlite3_prepare_v2(db, "INSERT INTO settings (key, value) VALUES (?1, ?2)", -1, &insert,
                               nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    ok = false;
  }
  for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
    sqlite3_bind_text(insert, 1, it->first.data(), static_cast<int>(it->first.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, it->second);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      error = sqlite3_errmsg(db);
      ok = false;
    }
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && run(db, "COMMIT", error);
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    error = "the new file cannot be closed";
    ok = false;
  }
  return ok;
}

// Keeps what is at `path` under `aside`. A file keeps its name too (a second link), so that the
// store's place is never empty; its log goes with it, because SQLite would otherwise replay that
// log into the file that takes the place.
bool keepAside(const std::string& path, const std::string& aside, std::string& error) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return true;
  if (!fs::is_regular_file(status) || ::link(path.c_str(), aside.c_str()) != 0) {
    fs::rename(path, aside, ec);
    if (ec) {
      error = "cannot move it to " + aside + " (" + ec.message() + ")";
      return false;
    }
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    std::string from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) fs::remove(from, ec);
  }
  fs::remove(path + "-shm", ec);
  syncFolderOf(path);
  return true;
}

}  // namespace

std::string asidePathFor(const std::string& path) {
  std::string base =
      path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string candidate = base;
  std::error_code ec;
  for (int n = 2;
       fs::exists(fs::symlink_status(candidate, ec)) || fs::exists(candidate + "-wal", ec); ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

bool buildReadyStore(const std::string& path, const StoreValues& rows, std::string& error) {
  const std::string fresh = freshPath(path);
  removeWithJournal(fresh);  // left by a kill while it was being built
  if (!writeStoreFile(fresh, rows, error)) {
    removeWithJournal(fresh);
    return false;
  }
  std::error_code ec;
  fs::rename(fresh, readyPath(path), ec);
  if (ec) {
    error = ec.message();
    removeWithJournal(fresh);
    return false;
  }
  syncFolderOf(path);
  return true;
}

bool moveReadyStoreIn(const std::string& path, const std::string& aside, std::string& error) {
  const std::string ready = readyPath(path);
  std::error_code ec;
  if (fs::equivalent(ready, path, ec)) {
    // A kill came after the new store got its name and before the ready one lost its own.
    fs::remove(ready, ec);
    syncFolderOf(path);
    return true;
  }
  if (!fs::exists(fs::symlink_status(path, ec))) {
    // A new store: link() does not replace a store another copy made in the meantime.
    if (::link(ready.c_str(), path.c_str()) == 0 || errno == EEXIST) {
      fs::remove(ready, ec);
      syncFolderOf(path);
      return true;
    }
  } else if (!keepAside(path, aside, error)) {
    return false;
  }
  fs::rename(ready, path, ec);
  if (ec) {
    error = "cannot move " + ready + " in (" + ec.message() + ")";
    return false;
  }
  syncFolderOf(path);
  return true;
}

bool readyStoreWaiting(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(readyPath(path), ec);
}

}  // namespace qm
