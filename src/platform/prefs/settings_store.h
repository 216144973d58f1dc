#pragma once
// The game's persistent progress: integer values under string keys. Each build has a store of
// its own behind this interface (cmake/game_targets.cmake picks it): the browser's keeps them in
// the page's localStorage (web_settings_store.cpp); the desktop's, described here, in one SQLite
// file that other copies of the game may share (settings_store.cpp). Reads serve a copy of the
// file's rows that is checked against the file on every read (one cheap query) and read again when
// another connection has committed since; every write is committed and fsync'd before it returns.
// update() runs a read-modify-write as one transaction, so two copies never lose each other's
// changes. Nothing here ever throws or crashes on bad disk state: a damaged file is swapped for a
// fresh one holding the rows that still read (the damaged one kept aside). A change that cannot be
// written (a full disk, a read-only folder, a lock another program holds, a file that cannot be
// opened at all) is kept as a change, not as the values it made: it runs again against what the
// file holds once it can be written, so the store never writes a value it did not read.
// saving() and lostProgress() tell whoever shows the player. Single-threaded: use one store
// from one thread (the main thread); the opening and its retries run on a thread of their own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/pending_changes.h"
#include "platform/prefs/prefs_edit.h"

namespace qm {

class SettingsStore {
 public:
  // Where the file is opened: on a thread of its own (the desktop: the first screens need no
  // progress, so they need not wait for the disk), or right in the constructor (builds without
  // threads).
  enum class Opening { OnItsOwnThread, InPlace };

  // Opens or creates the store file at `path` (its folder is created if missing). A damaged
  // or non-database file there (or a folder) is kept aside (path + ".damaged-<unix time>"),
  // with one log line naming both paths, and a fresh store holding every row of the damaged one
  // that still reads back cleanly takes its place in one step. Every method below first waits
  // for the opening (not for its retries).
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
  // returns false nothing it set is kept. Returns what `change` returned. When the file cannot
  // be written now, `change` is kept and runs again, against the file's values then, before the
  // next write that succeeds (see StoreChange: it must be safe to run again).
  bool update(StoreChange change);
  bool hasKey(std::string_view key) const;
  // Every entry, sorted by key (byte order), for dumps.
  std::vector<std::pair<std::string, int>> entries() const;
  const std::string& path() const;

  // Whether the opening has finished (never waits).
  bool ready() const;
  // Whether progress reaches the disk: the file is open for writing and no change is still
  // unwritten. Takes over a retry that has finished.
  bool saving() const;
  // Whether a damaged file lost progress: rows of it could not be read back.
  bool lostProgress() const;
  // Tries again what failed, beside the game: the file is opened anew on a thread of its own,
  // and once that has finished (seen at a later call) the changes kept meanwhile are applied to
  // what it holds. Never waits for the disk or for another program's lock.
  void retry();

  // The per-user data folder, without a trailing separator: SDL_GetPrefPath("quillmarsh",
  // "quillmarsh") (no SDL_Init needed), else $XDG_DATA_HOME/quillmarsh or
  // ~/.local/share/quillmarsh. The browser's store has no folder: "localStorage".
  static std::string defaultDataDir();
  static constexpr const char* kFileName = "progress.db";

  // Each target's store keeps its own state (the desktop's SQLite file, the browser's storage),
  // known only to its own source file.
  struct State;

 private:
  std::string path_;
  std::unique_ptr<State> state_;
};

}  // namespace qm
