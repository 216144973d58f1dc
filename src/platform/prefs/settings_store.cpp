#include "platform/prefs/settings_store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace qm {

namespace {

namespace fs = std::filesystem;

// Another copy of the game may hold the write lock for a commit or two; a commit takes well
// under a millisecond, so a second of patience only ever runs out when something is wrong.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kTable = "settings";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

bool isDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A statement that finalizes itself, for the one-off queries run while opening.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK; }
  int prepareCode() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  std::string text(int column) const {
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

std::string errorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* detail = sqlite3_errmsg(db);
    if (detail && text != detail) text += std::string(": ") + detail;
  }
  return text;
}

// The file name for a damaged store; a second damage within the same second must not
// overwrite the first one set aside.
std::string asidePath(const std::string& path) {
  std::string base =
      path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

}  // namespace

// Opening checks the file and, for a new one, creates it with several fsyncs; the first
// screens read no progress, so the app need not wait for the disk before it shows them.
SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
  opening_ = std::async(std::launch::async, [this] { open(); });
}

void SettingsStore::waitUntilOpen() const {
  if (opening_.valid()) opening_.get();
}

SettingsStore::~SettingsStore() {
  waitUntilOpen();
  if (!unsaved_.empty()) retryUnsaved();
  if (!unsaved_.empty()) {
    std::string keys;
    for (const std::string& key : unsaved_) keys += (keys.empty() ? "" : ", ") + key;
    logLine("Settings store " + path_ + ": these values were never saved: " + keys);
  }
  close();
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  waitUntilOpen();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
  waitUntilOpen();
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }

  std::string error;
  if (writeRow(key, value, error)) {
    std::erase(unsaved_, key);
    // The disk may have recovered (space freed); earlier values that failed go in now.
    if (!unsaved_.empty()) retryUnsaved();
    return;
  }
  if (std::find(unsaved_.begin(), unsaved_.end(), key) == unsaved_.end()) {
    unsaved_.emplace_back(key);
  }
  logLine("Settings store " + path_ + ": could not save " + std::string(key) + " = " +
          std::to_string(value) + " (" + error + "); keeping it for this session");
}

bool SettingsStore::hasKey(std::string_view key) const {
  waitUntilOpen();
  return values_.find(key) != values_.end();
}

std::vector<std::pair<std::string, int>> SettingsStore::entries() const {
  waitUntilOpen();
  return {values_.begin(), values_.end()};
}

const std::string& SettingsStore::path() const {
  waitUntilOpen();  // so that the file exists once its path is asked for
  return path_;
}

std::string SettingsStore::defaultDataDir() {
  // SDL documents SDL_GetPrefPath as safe before SDL_Init; it also creates the folder.
  if (char* pref = SDL_GetPrefPath("quillmarsh", "quillmarsh")) {
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/quillmarsh";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/quillmarsh";
  }
  logLine("No per-user data folder (neither XDG_DATA_HOME nor HOME is set); using the current one");
  return ".";
}

void SettingsStore::open() {
  std::error_code ec;
  fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  // A failure here shows up again, with SQLite's own words, when the file cannot be opened.

  std::string reason;
  OpenResult result;
  // A folder (or a pipe, a device) where the file should be is no store at all: SQLite cannot
  // open a folder, and reading a pipe would wait for ever. Moved aside, it costs nothing and
  // progress is saved again from this session on.
  fs::file_status status = fs::status(path_, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    result = OpenResult::kDamaged;
    reason = fs::is_directory(status) ? "a folder, not a store file" : "not a regular file";
  } else {
    result = tryOpen(reason);
  }
  if (result == OpenResult::kDamaged) {
    close();
    values_.clear();
    if (!setAside(reason)) return;
    result = tryOpen(reason);
    if (result == OpenResult::kDamaged) reason = "the fresh store is damaged too: " + reason;
  }
  if (result != OpenResult::kReady) {
    close();
    values_.clear();
    logLine("Settings store " + path_ + " cannot be opened (" + reason +
            "); progress will not be saved this session");
  }
}

SettingsStore::OpenResult SettingsStore::tryOpen(std::string& reason) {
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    reason = errorText(db_, rc);
    return OpenResult::kUnavailable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  OpenResult result = checkIntegrity(reason);
  if (result == OpenResult::kReady) result = checkSchema(reason);
  if (result == OpenResult::kReady) result = configure(reason);
  if (result == OpenResult::kReady) result = loadValues(reason);
  if (result == OpenResult::kReady) prepareWrites();
  return result;
}

SettingsStore::OpenResult SettingsStore::classify(int rc, const std::string& what,
                                                  std::string& reason) const {
  reason = what + ": " + errorText(db_, rc);
  return isDamageCode(rc) ? OpenResult::kDamaged : OpenResult::kUnavailable;
}

SettingsStore::OpenResult SettingsStore::checkIntegrity(std::string& reason) {
  // quick_check reads every page of the file; for a store of a few rows that costs nothing,
  // and it catches truncation and torn pages that a plain read of the table could miss.
  Statement check(db_, "PRAGMA quick_check");
  if (!check.ok()) return classify(check.prepareCode(), "quick_check", reason);
  int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return classify(rc, "quick_check", reason);
  std::string verdict = check.text(0);
  if (verdict != "ok") {
    reason = "quick_check: " + verdict;
    return OpenResult::kDamaged;
  }
  return OpenResult::kReady;
}

SettingsStore::OpenResult SettingsStore::checkSchema(std::string& reason) {
  // Anything but our one table means this file belongs to someone else (or was overwritten);
  // writing our rows into it would help nobody.
  Statement objects(db_, "SELECT type, name FROM sqlite_master");
  if (!objects.ok()) return classify(objects.prepareCode(), "reading the schema", reason);
  bool haveTable = false;
  int rc;
  while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
    std::string type = objects.text(0);
    std::string name = objects.text(1);
    if (name.rfind("sqlite_", 0) == 0) continue;  // SQLite's own bookkeeping
    if (type == "table" && name == kTable) {
      haveTable = true;
      continue;
    }
    reason = "unexpected " + type + " \"" + name + "\"";
    return OpenResult::kDamaged;
  }
  if (rc != SQLITE_DONE) return classify(rc, "reading the schema", reason);
  if (!haveTable) return OpenResult::kReady;

  Statement columns(db_, "PRAGMA table_info(settings)");
  if (!columns.ok()) return classify(columns.prepareCode(), "reading the schema", reason);
  std::string layout;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    // name, declared type, not null, primary key position
    layout += columns.text(1) + " " + columns.text(2) + " " + columns.text(3) + " " +
              columns.text(5) + ";";
  }
  if (rc != SQLITE_DONE) return classify(rc, "reading the schema", reason);
  if (layout != "key TEXT 0 1;value INTEGER 1 0;") {
    reason = "table settings has columns " + layout;
    return OpenResult::kDamaged;
  }
  return OpenResult::kReady;
}

SettingsStore::OpenResult SettingsStore::configure(std::string& reason) {
  // WAL with synchronous=FULL fsyncs the log on every commit: durable at a third of the cost of
  // a rollback journal. If the mode cannot be changed (a read-only file) the store still reads.
  {
    Statement wal(db_, "PRAGMA journal_mode=WAL");
    int rc = wal.ok() ? sqlite3_step(wal.get()) : wal.prepareCode();
    if (rc != SQLITE_ROW) {
      if (isDamageCode(rc)) return classify(rc, "journal_mode", reason);
      logLine("Settings store " + path_ + ": cannot use WAL mode (" + errorText(db_, rc) + ")");
    } else if (wal.text(0) != "wal") {
      logLine("Settings store " + path_ + ": journal mode is " + wal.text(0) + ", not wal");
    }
  }
  int rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return classify(rc, "synchronous", reason);
  rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    if (isDamageCode(rc)) return classify(rc, "creating the table", reason);
    logLine("Settings store " + path_ + ": cannot create the table (" + errorText(db_, rc) + ")");
  }
  return OpenResult::kReady;
}

SettingsStore::OpenResult SettingsStore::loadValues(std::string& reason) {
  Statement rows(db_, "SELECT key, value FROM settings");
  if (!rows.ok()) return classify(rows.prepareCode(), "reading the values", reason);
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key = rows.text(0);
    if (sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER) {
      logLine("Settings store " + path_ + ": " + key + " holds \"" + rows.text(1) +
              "\", not an integer; it reads as absent");
      continue;
    }
    int64_t stored = sqlite3_column_int64(rows.get(), 1);
    int value = static_cast<int>(std::clamp<int64_t>(stored, INT_MIN, INT_MAX));
    if (value != stored) {
      logLine("Settings store " + path_ + ": " + key + " holds " + std::to_string(stored) +
              ", outside the int range; it reads as " + std::to_string(value));
    }
    values_[key] = value;
  }
  if (rc != SQLITE_DONE) return classify(rc, "reading the values", reason);
  return OpenResult::kReady;
}

void SettingsStore::prepareWrites() {
  int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) {
    upsert_ = nullptr;
    logLine("Settings store " + path_ + ": writes are unavailable (" + errorText(db_, rc) + ")");
  }
}

bool SettingsStore::writeRow(std::string_view key, int value, std::string& error) {
  if (!upsert_) {
    error = "the store is not open";
    return false;
  }
  assert(key.size() <= static_cast<size_t>(INT_MAX));
  // An empty view may carry a null pointer, which SQLite would bind as NULL, not "".
  sqlite3_bind_text(upsert_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, value);
  // Autocommit: the step is the whole transaction, and with synchronous=FULL it returns only
  // after the log is fsync'd.
  int rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) error = errorText(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

void SettingsStore::retryUnsaved() {
  std::string ignored;
  std::erase_if(unsaved_, [&](const std::string& key) {
    auto it = values_.find(key);
    return it == values_.end() || writeRow(key, it->second, ignored);
  });
}

bool SettingsStore::setAside(const std::string& reason) {
  std::string aside = asidePath(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    logLine("Settings store " + path_ + " is damaged (" + reason + ") and cannot be moved to " +
            aside + " (" + ec.message() + "); progress will not be saved this session");
    return false;
  }
  // The log and index files belong to the damaged file; left behind, SQLite would replay the
  // old log into the fresh store.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::string from = path_ + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) fs::remove(from, ec);
  }
  logLine("Settings store " + path_ + " was damaged (" + reason + "); moved it to " + aside +
          " and started a fresh one");
  return true;
}

void SettingsStore::close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  // Closing the last connection checkpoints the log into the main file and removes it.
  sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace qm
