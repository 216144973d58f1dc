#include "platform/prefs/settings_store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/store_salvage.h"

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

// A change's view of the values: what it set, over the store's values (current, since the
// change holds the file's write lock).
class SettingsStore::Staged final : public PrefsEdit {
 public:
  explicit Staged(const Values& current) : current_(current) {}
  int getInt(std::string_view key, int defaultValue) const override {
    if (auto it = set_.find(key); it != set_.end()) return it->second;
    auto it = current_.find(key);
    return it == current_.end() ? defaultValue : it->second;
  }
  void setInt(std::string_view key, int value) override { set_[std::string(key)] = value; }
  const Values& set() const { return set_; }

 private:
  const Values& current_;
  Values set_;
};

// Opening checks the file and, for a new one, creates it with several fsyncs; the first
// screens read no progress, so the app need not wait for the disk before it shows them.
SettingsStore::SettingsStore(std::string path, Opening opening) : path_(std::move(path)) {
  if (opening == Opening::InPlace)
    open();
  else
    opening_ = std::async(std::launch::async, [this] { open(); });
}

void SettingsStore::waitUntilOpen() const {
  if (opening_.valid()) opening_.get();
}

bool SettingsStore::ready() const {
  return !opening_.valid() ||
         opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SettingsStore::~SettingsStore() {
  waitUntilOpen();
  if (!unsaved_.empty()) retryUnsaved();
  if (!unsaved_.empty()) {
    std::string keys;
    for (const auto& [key, value] : unsaved_) keys += (keys.empty() ? "" : ", ") + key;
    logLine("Settings store " + path_ + ": these values were never saved: " + keys);
  }
  close();
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  waitUntilOpen();
  refreshIfChanged();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
  waitUntilOpen();
  values_[std::string(key)] = value;
  std::string error;
  if (writeRow(key, value, error)) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    // The disk may have recovered (space freed); earlier values that failed go in now.
    if (!unsaved_.empty()) retryUnsaved();
    return;
  }
  keepUnsaved(Values{{std::string(key), value}}, error);
}

bool SettingsStore::update(const std::function<bool(PrefsEdit&)>& change) {
  waitUntilOpen();
  std::string error = "the store is not open";
  // The write lock is taken before the reads, so that nobody commits between them and the
  // writes; the data version is checked under it.
  bool locked = upsert_ && exec("BEGIN IMMEDIATE", error);
  if (locked) refreshIfChanged();
  Staged staged(values_);
  if (!change(staged)) {
    if (locked) exec("ROLLBACK", error);
    return false;
  }
  bool written = locked;
  for (const auto& [key, value] : staged.set())
    if (written && !writeRow(key, value, error)) written = false;
  if (written) written = exec("COMMIT", error);
  if (locked && !written) {
    std::string ignored;
    exec("ROLLBACK", ignored);
  }
  for (const auto& [key, value] : staged.set()) values_[key] = value;
  if (!written) {
    keepUnsaved(staged.set(), error);
  } else {
    for (const auto& [key, value] : staged.set())
      if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    if (!unsaved_.empty()) retryUnsaved();
  }
  return true;
}

bool SettingsStore::hasKey(std::string_view key) const {
  waitUntilOpen();
  refreshIfChanged();
  return values_.find(key) != values_.end();
}

std::vector<std::pair<std::string, int>> SettingsStore::entries() const {
  waitUntilOpen();
  refreshIfChanged();
  return {values_.begin(), values_.end()};
}

const std::string& SettingsStore::path() const {
  waitUntilOpen();  // so that the file exists once its path is asked for
  return path_;
}

bool SettingsStore::saving() const {
  waitUntilOpen();
  return upsert_ && unsaved_.empty();
}

bool SettingsStore::lostProgress() const {
  waitUntilOpen();
  return lostProgress_;
}

void SettingsStore::retry() {
  waitUntilOpen();
  if (saving()) return;
  if (!upsert_) {
    // What the session set while the file was closed is what the player saw; it goes over
    // what the file holds.
    Values session = std::move(unsaved_);
    unsaved_.clear();
    close();
    open();
    for (const auto& [key, value] : session) values_[key] = value;
    unsaved_ = std::move(session);
    if (!upsert_) return;
  }
  if (!unsaved_.empty()) retryUnsaved();
  if (unsaved_.empty()) logLine("Settings store " + path_ + ": progress is saved again");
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
    // Read through the damaged file's own connection, so that its log counts too.
    Values carried = readableSettingsRows(db_);
    close();
    values_.clear();
    lostProgress_ = true;
    if (!setAside(reason, carried)) return;
    result = tryOpen(reason);
    if (result == OpenResult::kDamaged) reason = "the fresh store is damaged too: " + reason;
    if (result == OpenResult::kReady && !carried.empty()) {
      for (const auto& [key, value] : carried) values_[key] = value;
      std::string error;
      if (!writeAll(carried, error)) keepUnsaved(carried, error);
    }
  }
  if (result != OpenResult::kReady) {
    close();
    values_.clear();
    // Said once: retry() tries again every few seconds, and would fill the log.
    if (!toldUnopenable_)
      logLine("Settings store " + path_ + " cannot be opened (" + reason +
              "); progress is not saved until it can be");
    toldUnopenable_ = true;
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
  if (result == OpenResult::kReady && !prepareStatements()) {
    reason = "the statements cannot be prepared: " + errorText(db_, sqlite3_errcode(db_));
    return isDamageCode(sqlite3_errcode(db_)) ? OpenResult::kDamaged : OpenResult::kUnavailable;
  }
  if (result == OpenResult::kReady) {
    // The version first: a commit by someone else after it is seen at the next read.
    seenVersion_ = dataVersion();
    result = readValues(values_, reason);
  }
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

SettingsStore::OpenResult SettingsStore::readValues(Values& into, std::string& reason) const {
  Statement rows(db_, "SELECT key, value FROM settings");
  if (!rows.ok()) return classify(rows.prepareCode(), "reading the values", reason);
  into.clear();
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
    into[key] = value;
  }
  if (rc != SQLITE_DONE) return classify(rc, "reading the values", reason);
  return OpenResult::kReady;
}

bool SettingsStore::prepareStatements() {
  // The table may be missing when a read-only file could not get it; reads then find nothing.
  int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) {
    upsert_ = nullptr;
    logLine("Settings store " + path_ + ": writes are unavailable (" + errorText(db_, rc) + ")");
  }
  rc = sqlite3_prepare_v3(db_, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &dataVersion_,
                          nullptr);
  if (rc != SQLITE_OK) dataVersion_ = nullptr;
  return rc == SQLITE_OK || !isDamageCode(rc);
}

int SettingsStore::dataVersion() const {
  if (!dataVersion_) return -1;
  int version = sqlite3_step(dataVersion_) == SQLITE_ROW ? sqlite3_column_int(dataVersion_, 0) : -1;
  sqlite3_reset(dataVersion_);
  return version;
}

void SettingsStore::refreshIfChanged() const {
  if (!dataVersion_) return;
  int version = dataVersion();
  if (version == seenVersion_ || version < 0) return;
  Values fresh;
  std::string reason;
  if (readValues(fresh, reason) != OpenResult::kReady) {
    // The copy read before stays in use; the file's trouble shows again at the next write.
    logLine("Settings store " + path_ + ": cannot read the values again (" + reason + ")");
    return;
  }
  seenVersion_ = version;
  for (const auto& [key, value] : unsaved_) fresh[key] = value;
  values_ = std::move(fresh);
}

bool SettingsStore::exec(const char* sql, std::string& error) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = errorText(db_, rc);
  return rc == SQLITE_OK;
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
  // Outside a transaction the step is the whole transaction, and with synchronous=FULL it
  // returns only after the log is fsync'd.
  int rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) error = errorText(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

bool SettingsStore::writeAll(const Values& rows, std::string& error) {
  if (!upsert_) {
    error = "the store is not open";
    return false;
  }
  if (rows.size() == 1) return writeRow(rows.begin()->first, rows.begin()->second, error);
  if (!exec("BEGIN IMMEDIATE", error)) return false;
  bool written = true;
  for (const auto& [key, value] : rows)
    if (written && !writeRow(key, value, error)) written = false;
  if (written) written = exec("COMMIT", error);
  if (!written) {
    std::string ignored;
    exec("ROLLBACK", ignored);
  }
  return written;
}

void SettingsStore::keepUnsaved(const Values& rows, const std::string& error) {
  std::string what;
  for (const auto& [key, value] : rows) {
    unsaved_[key] = value;
    what += (what.empty() ? "" : ", ") + key + " = " + std::to_string(value);
  }
  logLine("Settings store " + path_ + ": could not save " + what + " (" + error +
          "); keeping it for this session");
}

void SettingsStore::retryUnsaved() {
  std::string ignored;
  if (writeAll(unsaved_, ignored)) unsaved_.clear();
}

bool SettingsStore::setAside(const std::string& reason, const Values& carried) {
  std::string aside = asidePath(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    logLine("Settings store " + path_ + " is damaged (" + reason + ") and cannot be moved to " +
            aside + " (" + ec.message() + "); progress is not saved until it can be");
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
  std::string kept = carried.empty() ? "; nothing in it could be read"
                                     : " holding the " + std::to_string(carried.size()) +
                                           " values that could still be read";
  logLine("Settings store " + path_ + " was damaged (" + reason + "); moved it to " + aside +
          " and started a fresh one" + kept);
  return true;
}

void SettingsStore::close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_finalize(dataVersion_);
  dataVersion_ = nullptr;
  seenVersion_ = -1;
  // Closing the last connection checkpoints the log into the main file and removes it.
  sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace qm
