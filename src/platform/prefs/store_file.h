#pragma once
// One connection to the store's SQLite file, and the opening that finds out what the file is:
// sound, damaged (set aside through a swap, with the rows that still read carried over), only
// readable (a read-only folder or file, a full disk: read without the write-ahead log), or not
// there to be had (another program holds its lock). Used by SettingsStore on whatever thread
// opens the store, then by one thread at a time.
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/pending_changes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

class StoreFile {
 public:
  enum class Access { ReadWrite, ReadOnly };
  enum class Found { kReady, kDamaged, kUnavailable };

  // Opens the file at `path` (which must exist) and checks it. Null only when SQLite cannot
  // open it at all; otherwise `found` says what it is, `intact` whether its pages all read.
  static std::unique_ptr<StoreFile> connect(const std::string& path, Access access, Found& found,
                                            std::string& reason);
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  bool writable() const { return upsert_ != nullptr; }
  bool intact() const { return intact_; }
  sqlite3* handle() const { return db_; }

  // Every row of the settings table (see the store for how odd values read).
  bool readValues(StoreValues& into, std::string& reason);
  // Whether another connection committed since the last readValues.
  bool changedSinceRead();
  // Whether the file at the store's path is still the one this connection has open: another
  // copy of the game may have set it aside and put a fresh one in its place.
  bool stillTheStore() const;
  // How long a write waits for another connection's lock.
  void setPatience(int milliseconds);

  bool begin(std::string& error);  // takes the write lock
  bool write(std::string_view key, int value, std::string& error);
  bool commit(std::string& error);  // durable when it returns
  void rollback();

 private:
  StoreFile(std::string path, Access access) : path_(std::move(path)), access_(access) {}
  Found check(std::string& reason);
  Found classify(int rc, const std::string& what, std::string& reason) const;
  Found checkIntegrity(std::string& reason);
  Found checkSchema(std::string& reason);
  Found configure(std::string& reason);
  bool prepareStatements();
  int dataVersion();
  bool exec(const char* sql, std::string& error);

  std::string path_;
  Access access_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;       // null when the file cannot be written
  sqlite3_stmt* dataVersion_ = nullptr;  // PRAGMA data_version: moves when others commit
  int seenVersion_ = -1;
  bool intact_ = false;
  dev_t device_ = 0;  // the file's identity when it was opened
  ino_t inode_ = 0;
};

// What opening the store found: the connection (null when nothing could be read), the file's
// values, whether progress was lost, and why writes are impossible (empty when they are not).
struct StoreOpening {
  std::unique_ptr<StoreFile> file;
  StoreValues values;
  bool lostProgress = false;
  std::string failure;
};

// Opens (creating it when missing) the store at `path`; never throws. `quiet` keeps a failure
// to open out of the log (it was told already, and retries come every few seconds).
StoreOpening openStore(const std::string& path, bool quiet);

}  // namespace qm
