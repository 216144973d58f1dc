#include "platform/prefs/store_file.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/store_salvage.h"
#include "platform/prefs/store_swap.h"

namespace qm {

namespace {

namespace fs = std::filesystem;

// Another copy of the game may hold the write lock for a commit or two; a commit takes well
// under a millisecond, so a second of patience only ever runs out when something is wrong.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kTable = "settings";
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

// A read-only open names the file as a URI; its reserved characters are escaped so that a
// folder's name can never add URI parameters.
std::string fileUri(const std::string& path, const char* parameters) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?" + parameters;
}

bool identityOf(const std::string& path, dev_t& device, ino_t& inode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

}  // namespace

std::unique_ptr<StoreFile> StoreFile::connect(const std::string& path, Access access, Found& found,
                                              std::string& reason) {
  std::unique_ptr<StoreFile> file(new StoreFile(path, access));
  int rc;
  if (access == Access::ReadWrite) {
    // Never created here: a new store is built beside and moved in whole (store_swap.h).
    rc = sqlite3_open_v2(path.c_str(), &file->db_, SQLITE_OPEN_READWRITE, nullptr);
  } else {
    // Read-only, first through the write-ahead log's shared memory where it can be had, then as
    // an unchanging file (a read-only folder, where that memory cannot be made).
    rc = sqlite3_open_v2(fileUri(path, "mode=ro").c_str(), &file->db_,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    int probe = rc == SQLITE_OK ? sqlite3_exec(file->db_, "SELECT count(*) FROM sqlite_master",
                                               nullptr, nullptr, nullptr)
                                : rc;
    // A lock another program holds is waited out, not read around: what it is writing may be
    // half there.
    if (probe != SQLITE_OK && (probe & 0xff) != SQLITE_BUSY) {
      sqlite3_close(file->db_);
      file->db_ = nullptr;
      rc = sqlite3_open_v2(fileUri(path, "immutable=1").c_str(), &file->db_,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
  }
  if (rc != SQLITE_OK) {
    reason = errorText(file->db_, rc);
    found = Found::kUnavailable;
    return nullptr;
  }
  identityOf(path, file->device_, file->inode_);
  sqlite3_extended_result_codes(file->db_, 1);
  sqlite3_busy_timeout(file->db_, kBusyTimeoutMs);
  found = file->check(reason);
  return file;
}

StoreFile::~StoreFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(dataVersion_);
  if (!db_) return;
  // Closing the last connection checkpoints the log and deletes it by its name; when the file
  // was replaced, that name belongs to the new store's log, which must stay.
  if (!stillTheStore()) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db_);
}

StoreFile::Found StoreFile::check(std::string& reason) {
  Found found = checkIntegrity(reason);
  if (found == Found::kReady) found = checkSchema(reason);
  if (found == Found::kReady && access_ == Access::ReadWrite) found = configure(reason);
  if (found == Found::kReady && !prepareStatements()) {
    reason = "the statements cannot be prepared: " + errorText(db_, sqlite3_errcode(db_));
    return isDamageCode(sqlite3_errcode(db_)) ? Found::kDamaged : Found::kUnavailable;
  }
  return found;
}

StoreFile::Found StoreFile::classify(int rc, const std::string& what, std::string& reason) const {
  reason = what + ": " + errorText(db_, rc);
  return isDamageCode(rc) ? Found::kDamaged : Found::kUnavailable;
}

StoreFile::Found StoreFile::checkIntegrity(std::string& reason) {
  // quick_check reads every page of the file; for a store of a few rows that costs nothing,
  // and it catches truncation and torn pages that a plain read of the table could miss.
  Statement check(db_, "PRAGMA quick_check");
  if (!check.ok()) return classify(check.prepareCode(), "quick_check", reason);
  int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return classify(rc, "quick_check", reason);
  std::string verdict = check.text(0);
  if (verdict != "ok") {
    reason = "quick_check: " + verdict;
    return Found::kDamaged;
  }
  intact_ = true;
  return Found::kReady;
}

StoreFile::Found StoreFile::checkSchema(std::string& reason) {
  // Anything but our one table means this file belongs to someone else (or was overwritten);
  // writing our rows into it would help nobody. A store is never without its table (it is
  // built with it), so a file without one was emptied or cut short.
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
    return Found::kDamaged;
  }
  if (rc != SQLITE_DONE) return classify(rc, "reading the schema", reason);
  if (!haveTable) {
    reason = "it has no settings table";
    return Found::kDamaged;
  }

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
    return Found::kDamaged;
  }
  return Found::kReady;
}

StoreFile::Found StoreFile::configure(std::string& reason) {
  // WAL with synchronous=FULL fsyncs the log on every commit: durable at a third of the cost of
  // a rollback journal.
  {
    Statement wal(db_, "PRAGMA journal_mode=WAL");
    int rc = wal.ok() ? sqlite3_step(wal.get()) : wal.prepareCode();
    if (rc != SQLITE_ROW) return classify(rc, "journal_mode", reason);
    if (wal.text(0) != "wal")
      logLine("Settings store " + path_ + ": journal mode is " + wal.text(0) + ", not wal");
  }
  int rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return classify(rc, "synchronous", reason);
  return Found::kReady;
}

bool StoreFile::prepareStatements() {
  if (access_ == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 0) {
    int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) {
      upsert_ = nullptr;
      if (isDamageCode(rc)) return false;
    }
  }
  int rc = sqlite3_prepare_v3(db_, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT,
                              &dataVersion_, nullptr);
  if (rc != SQLITE_OK) dataVersion_ = nullptr;
  return rc == SQLITE_OK || !isDamageCode(rc);
}

bool StoreFile::readValues(StoreValues& into, std::string& reason) {
  // The version first: a commit by someone else after it is seen at the next read.
  int version = dataVersion();
  Statement rows(db_, "SELECT key, value FROM settings");
  if (!rows.ok()) return classify(rows.prepareCode(), "reading the values", reason), false;
  StoreValues values;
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
    values[key] = value;
  }
  if (rc != SQLITE_DONE) return classify(rc, "reading the values", reason), false;
  into = std::move(values);
  seenVersion_ = version;
  return true;
}

int StoreFile::dataVersion() {
  if (!dataVersion_) return -1;
  int version = sqlite3_step(dataVersion_) == SQLITE_ROW ? sqlite3_column_int(dataVersion_, 0) : -1;
  sqlite3_reset(dataVersion_);
  return version;
}

bool StoreFile::changedSinceRead() {
  if (!dataVersion_) return false;
  int version = dataVersion();
  return version >= 0 && version != seenVersion_;
}

bool StoreFile::stillTheStore() const {
  dev_t device = 0;
  ino_t inode = 0;
  return identityOf(path_, device, inode) && device == device_ && inode == inode_;
}

void StoreFile::setPatience(int milliseconds) {
  sqlite3_busy_timeout(db_, milliseconds < 0 ? kBusyTimeoutMs : milliseconds);
}

bool StoreFile::exec(const char* sql, std::string& error) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = errorText(db_, rc);
  return rc == SQLITE_OK;
}

bool StoreFile::begin(std::string& error) {
  if (!upsert_) {
    error = "the store file is read-only";
    return false;
  }
  return exec("BEGIN IMMEDIATE", error);
}

bool StoreFile::write(std::string_view key, int value, std::string& error) {
  assert(key.size() <= static_cast<size_t>(INT_MAX));
  // An empty view may carry a null pointer, which SQLite would bind as NULL, not "".
  sqlite3_bind_text(upsert_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, value);
  int rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) error = errorText(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

bool StoreFile::commit(std::string& error) {
  // With synchronous=FULL the commit returns only after the log is fsync'd.
  if (exec("COMMIT", error)) return true;
  rollback();
  return false;
}

void StoreFile::rollback() {
  std::string ignored;
  if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK", ignored);
}

namespace {

// Puts a fresh store holding `carried` in the place of what is at `path` (nothing, or a
// damaged file kept aside). Logs what it did.
bool replaceWithFresh(const std::string& path, const StoreValues& carried, bool damaged,
                      const std::string& reason, std::string& failure) {
  std::string aside = asidePathFor(path);
  std::string error;
  bool moved = buildReadyStore(path, carried, error) && moveReadyStoreIn(path, aside, error);
  if (!damaged) {
    if (!moved) failure = "a new store cannot be made: " + error;
    return moved;
  }
  if (!moved) {
    failure = "it is damaged (" + reason + ") and cannot be replaced: " + error;
    return false;
  }
  std::string kept = carried.empty() ? "; nothing in it could be read"
                                     : " holding the " + std::to_string(carried.size()) +
                                           " values that could still be read";
  logLine("Settings store " + path + " was damaged (" + reason + "); moved it to " + aside +
          " and started a fresh one" + kept);
  return true;
}

// The file is there but cannot be written (a read-only folder or file, a full disk, a lock):
// read it as it stands, so that the player sees their progress.
StoreOpening readOnly(const std::string& path, std::string failure) {
  StoreOpening opening;
  opening.failure = std::move(failure);
  StoreFile::Found found;
  std::string reason;
  auto file = StoreFile::connect(path, StoreFile::Access::ReadOnly, found, reason);
  if (file && found == StoreFile::Found::kReady && file->readValues(opening.values, reason))
    opening.file = std::move(file);
  return opening;
}

StoreOpening openOnce(const std::string& path) {
  StoreOpening opening;
  std::error_code ec;
  // A swap that a kill cut short goes first: its ready file holds everything it carried.
  if (readyStoreWaiting(path)) {
    std::string error;
    if (!moveReadyStoreIn(path, asidePathFor(path), error)) {
      opening.failure = error;
      return opening;
    }
    logLine("Settings store " + path + ": finished putting the fresh store in place");
  }
  // A store reached through a symbolic link (kept in a synced folder, say) is used where it is.
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(fs::symlink_status(path, ec))) {
    if (!replaceWithFresh(path, {}, false, "", opening.failure)) return opening;
    status = fs::status(path, ec);
  }
  StoreFile::Found found = StoreFile::Found::kDamaged;
  std::string reason;
  std::unique_ptr<StoreFile> file;
  // A folder (or a pipe, a device) where the file should be is no store at all: SQLite cannot
  // open a folder, and reading a pipe would wait for ever.
  if (!fs::is_regular_file(status)) {
    reason = fs::is_directory(status) ? "a folder, not a store file" : "not a regular file";
  } else {
    file = StoreFile::connect(path, StoreFile::Access::ReadWrite, found, reason);
  }
  if (found == StoreFile::Found::kUnavailable) return readOnly(path, reason);
  if (found == StoreFile::Found::kDamaged) {
    // Read through the damaged file's own connection, so that its log counts too.
    SalvagedRows salvaged = salvageSettingsRows(file ? file->handle() : nullptr);
    // Nothing is lost when every row read back and the file's pages are sound (a table of a
    // newer version beside ours, say).
    opening.lostProgress = !(file && file->intact() && salvaged.whole);
    file.reset();
    if (!replaceWithFresh(path, salvaged.rows, true, reason, opening.failure)) {
      opening.values = std::move(salvaged.rows);
      return opening;
    }
    file = StoreFile::connect(path, StoreFile::Access::ReadWrite, found, reason);
    if (found == StoreFile::Found::kDamaged) reason = "the fresh store is damaged too: " + reason;
  }
  if (found != StoreFile::Found::kReady || !file->readValues(opening.values, reason)) {
    opening.failure = reason;
    return opening;
  }
  if (!file->writable()) opening.failure = "its table cannot be written";
  opening.file = std::move(file);
  return opening;
}

}  // namespace

StoreOpening openStore(const std::string& path, bool quiet) {
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  // A failure here shows up again, with SQLite's own words, when the file cannot be opened.
  StoreOpening opening = openOnce(path);
  if (!opening.failure.empty() && !quiet) {
    if (opening.file)
      logLine("Settings store " + path + " cannot be written (" + opening.failure +
              "); the progress in it is shown, and changes are kept until it can be");
    else
      logLine("Settings store " + path + " cannot be opened (" + opening.failure +
              "); changes are kept until it can be");
  }
  return opening;
}

}  // namespace qm
