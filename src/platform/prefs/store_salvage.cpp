#include "platform/prefs/store_salvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/core/utf8_text.h"

namespace qm {

namespace {

using Rows = std::map<std::string, int, std::less<>>;

enum class Row { Kept, NotText, Unreadable };

// Keeps the current row of `stmt` (columns: rowid, key, value) when its key is text and its
// value an integer.
Row keepRow(sqlite3_stmt* stmt, Rows& rows) {
  if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return Row::NotText;
  if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) return Row::Unreadable;
  const unsigned char* text = sqlite3_column_text(stmt, 1);
  if (!text) return Row::Unreadable;
  std::string key(reinterpret_cast<const char*>(text),
                  static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
  // A cell that runs into a zeroed or cut-off part of the page reads without an error but with
  // NULs or broken characters in its key; no key the game writes holds one.
  if (key.find('\0') != std::string::npos || !isValidUtf8(key)) return Row::NotText;
  std::int64_t value = sqlite3_column_int64(stmt, 2);
  rows.emplace(std::move(key), static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)));
  return Row::Kept;
}

class Query {
 public:
  Query(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
  }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Reads rows (rowid, key, value) in the query's order until the end or the first error; true
// when it reached the end and kept every row with a text key.
bool scanTable(sqlite3* db, const char* sql, Rows& rows) {
  Query query(db, sql);
  if (!query.get()) return false;
  bool whole = true;
  int rc;
  while ((rc = sqlite3_step(query.get())) == SQLITE_ROW)
    if (keepRow(query.get(), rows) == Row::Unreadable) whole = false;
  return whole && rc == SQLITE_DONE;
}

// The rowids the key index lists, in the query's order until the end or the first error.
void scanIndex(sqlite3* db, const char* sql, std::vector<std::int64_t>& rowids) {
  Query query(db, sql);
  if (!query.get()) return;
  while (sqlite3_step(query.get()) == SQLITE_ROW)
    rowids.push_back(sqlite3_column_int64(query.get(), 0));
}

}  // namespace

SalvagedRows salvageSettingsRows(sqlite3* db) {
  SalvagedRows salvaged;
  if (!db) return salvaged;
  Rows& rows = salvaged.rows;
  // A file cut short is refused whole unless the schema is taken as it stands; nothing is
  // written through this connection.
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  // The table read from both ends stops only at its first and last damaged page; the rows
  // between two damaged pages are reached one by one through the key index, which lists every
  // rowid on pages of its own.
  salvaged.whole = scanTable(db, "SELECT rowid, key, value FROM settings ORDER BY rowid", rows);
  scanTable(db, "SELECT rowid, key, value FROM settings ORDER BY rowid DESC", rows);
  std::vector<std::int64_t> listed;
  scanIndex(db, "SELECT rowid FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key",
            listed);
  scanIndex(db,
            "SELECT rowid FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key DESC",
            listed);
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  Query byRowid(db, "SELECT rowid, key, value FROM settings WHERE rowid = ?1");
  if (!byRowid.get()) return salvaged;
  for (std::int64_t rowid : listed) {
    sqlite3_bind_int64(byRowid.get(), 1, rowid);
    if (sqlite3_step(byRowid.get()) == SQLITE_ROW) keepRow(byRowid.get(), rows);
    sqlite3_reset(byRowid.get());
  }
  return salvaged;
}

}  // namespace qm
