#pragma once
// The game's persistent progress: integer values under string keys, in one SQLite file that
// other copies of the game may share. Reads serve a copy of the file's rows that is checked
// against the file on every read (one cheap query) and read again when another connection has
// committed since; every write is committed and fsync'd before it returns. update() runs a
// read-modify-write as one transaction, so two copies never lose each other's changes.
// Nothing here ever throws or crashes on bad disk state: a damaged file is set aside with the
// rows that still read carried over, a failed write is a log line and the value still changes
// for this session; saving() and lostProgress() tell whoever shows the player. Single-threaded:
// use one store from one thread (the main thread).
#include <functional>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/prefs_edit.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

class SettingsStore {
 public:
  // Where the file is opened: on a thread of its own (the desktop: the first screens need no
  // progress, so they need not wait for the disk), or right in the constructor (builds without
  // threads).
  enum class Opening { OnItsOwnThread, InPlace };

  // Opens or creates the store file at `path` (its folder is created if missing). A damaged
  // or non-database file there (or a folder) is renamed aside (path + ".damaged-<unix time>"),
  // with one log line naming both paths, and a fresh store is created holding every row of the
  // damaged one that still reads back cleanly. Every method below first waits for the opening.
  explicit SettingsStore(std::string path, Opening opening = Opening::OnItsOwnThread);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored value, or `defaultValue` when the key is absent; sees what other connections
  // committed before the call.
  int getInt(std::string_view key, int defaultValue = 0) const;
  // Committed and durable (fsync'd) before it returns. A failed write (disk full, read-only)
  // is one log line; the value still changes for this session, and it is written again after
  // the next write that succeeds, on retry(), or at destruction.
  void setInt(std::string_view key, int value);
  // Runs `change` as one transaction: its reads see the file as it is now, and no other
  // connection writes until its writes are committed (durably, as setInt). When `change`
  // returns false nothing it set is kept. Returns what `change` returned. A failed commit is
  // handled as a failed setInt of every value it set.
  bool update(const std::function<bool(PrefsEdit&)>& change);
  bool hasKey(std::string_view key) const;
  // Every entry, sorted by key (byte order), for dumps.
  std::vector<std::pair<std::string, int>> entries() const;
  const std::string& path() const;

  // Whether the opening has finished (never waits).
  bool ready() const;
  // Whether progress reaches the disk: the file is open and no value set is still unwritten.
  bool saving() const;
  // Whether the file was found damaged at opening, so that some progress may be gone.
  bool lostProgress() const;
  // Tries again what failed: opens the file when it could not be opened (values set meanwhile
  // are written into it), writes the values that are still unwritten.
  void retry();

  // The per-user data folder, without a trailing separator: SDL_GetPrefPath("quillmarsh",
  // "quillmarsh") (no SDL_Init needed), else $XDG_DATA_HOME/quillmarsh or
  // ~/.local/share/quillmarsh.
  static std::string defaultDataDir();
  static constexpr const char* kFileName = "progress.db";

 private:
  using Values = std::map<std::string, int, std::less<>>;
  enum class OpenResult { kReady, kDamaged, kUnavailable };
  class Staged;

  void open();
  void waitUntilOpen() const;
  OpenResult tryOpen(std::string& reason);
  OpenResult classify(int rc, const std::string& what, std::string& reason) const;
  OpenResult checkIntegrity(std::string& reason);
  OpenResult checkSchema(std::string& reason);
  OpenResult configure(std::string& reason);
  OpenResult readValues(Values& into, std::string& reason) const;
  bool prepareStatements();
  int dataVersion() const;
  void refreshIfChanged() const;
  bool exec(const char* sql, std::string& error);
  bool writeRow(std::string_view key, int value, std::string& error);
  bool writeAll(const Values& rows, std::string& error);
  void keepUnsaved(const Values& rows, const std::string& error);
  void retryUnsaved();
  bool setAside(const std::string& reason, const Values& carried);
  void close();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;       // kept prepared for the life of the connection
  sqlite3_stmt* dataVersion_ = nullptr;  // PRAGMA data_version: moves when others commit
  mutable int seenVersion_ = -1;         // the data version values_ was read at
  mutable Values values_;                // the file's rows, with unsaved_ over them
  Values unsaved_;                       // set this session and not on disk yet
  bool lostProgress_ = false;
  bool toldUnopenable_ = false;
  mutable std::future<void> opening_;  // the open() started by the constructor, until waited for
};

}  // namespace qm
