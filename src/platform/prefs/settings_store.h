#pragma once
// The game's persistent progress: integer values under string keys, in one SQLite file.
// Reads are served from memory; every write is committed and fsync'd before setInt returns.
// Nothing here ever throws or crashes on bad disk state: a damaged file is set aside and the
// session goes on with defaults, a failed write is a log line and the value still changes in
// memory. Single-threaded: use one store from one thread (the main thread).
#include <functional>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

class SettingsStore {
 public:
  // Opens or creates the store file at `path` (its folder is created if missing). A damaged
  // or non-database file there (or a folder) is renamed aside (path + ".damaged-<unix time>"),
  // with one log line naming both paths, and a fresh store is created; play goes on with
  // defaults. The opening runs on a thread of its own; every method below first waits for it to
  // finish.
  explicit SettingsStore(std::string path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored value, or `defaultValue` when the key is absent. No I/O.
  int getInt(std::string_view key, int defaultValue = 0) const;
  // Committed and durable (fsync'd) before it returns. A failed write (disk full, read-only)
  // is one log line; the in-memory value still changes so the session plays on, and it is
  // written again after the next write that succeeds (or at destruction).
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;
  // Every entry, sorted by key (byte order), for dumps.
  std::vector<std::pair<std::string, int>> entries() const;
  const std::string& path() const;

  // The per-user data folder, without a trailing separator: SDL_GetPrefPath("quillmarsh",
  // "quillmarsh") (no SDL_Init needed), else $XDG_DATA_HOME/quillmarsh or
  // ~/.local/share/quillmarsh.
  static std::string defaultDataDir();
  static constexpr const char* kFileName = "progress.db";

 private:
  enum class OpenResult { kReady, kDamaged, kUnavailable };

  void open();
  void waitUntilOpen() const;
  OpenResult tryOpen(std::string& reason);
  OpenResult classify(int rc, const std::string& what, std::string& reason) const;
  OpenResult checkIntegrity(std::string& reason);
  OpenResult checkSchema(std::string& reason);
  OpenResult configure(std::string& reason);
  OpenResult loadValues(std::string& reason);
  void prepareWrites();
  bool writeRow(std::string_view key, int value, std::string& error);
  void retryUnsaved();
  bool setAside(const std::string& reason);
  void close();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;  // kept prepared for the life of the connection
  std::map<std::string, int, std::less<>> values_;
  std::vector<std::string> unsaved_;   // keys whose last write failed; retried after a success
  mutable std::future<void> opening_;  // the open() started by the constructor, until waited for
};

}  // namespace qm
