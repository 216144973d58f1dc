#include "platform/prefs/store_salvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace qm {

namespace {

using Rows = std::map<std::string, int, std::less<>>;

// Keeps the current row of `stmt` (columns: rowid, key, value) when its key is text and its
// value an integer.
void keepRow(sqlite3_stmt* stmt, Rows& rows) {
  if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT || sqlite3_column_type(stmt, 2) != SQLITE_INTEGER)
    return;
  const unsigned char* text = sqlite3_column_text(stmt, 1);
  if (!text) return;
  std::string key(reinterpret_cast<const char*>(text),
                  static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
  // A cell that runs into a zeroed or cut-off part of the page reads without an error but with
  // NULs in its key; no key the game writes holds one.
  if (key.find('\0') != std::string::npos) return;
  std::int64_t value = sqlite3_column_int64(stmt, 2);
  rows.emplace(std::move(key), static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)));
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

// Reads rows (rowid, key, value) in the query's order until the end or the first error.
void scanTable(sqlite3* db, const char* sql, Rows& rows) {
  Query query(db, sql);
  if (!query.get()) return;
  while (sqlite3_step(query.get()) == SQLITE_ROW) keepRow(query.get(), rows);
}

// The rowids the key index lists, in the query's order until the end or the first error.
void scanIndex(sqlite3* db, const char* sql, std::vector<std::int64_t>& rowids) {
  Query query(db, sql);
  if (!query.get()) return;
  while (sqlite3_step(query.get()) == SQLITE_ROW)
    rowids.push_back(sqlite3_column_int64(query.get(), 0));
}

}  // namespace

Rows readableSettingsRows(sqlite3* db) {
  Rows rows;
  if (!db) return rows;
  // A file cut short is refused whole unless the schema is taken as it stands; nothing is
  // written through this connection.
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  // The table read from both ends stops only at its first and last damaged page; the rows
  // between two damaged pages are reached one by one through the key index, which lists every
  // rowid on pages of its own.
  scanTable(db, "SELECT rowid, key, value FROM settings ORDER BY rowid", rows);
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
  if (!byRowid.get()) return rows;
  for (std::int64_t rowid : listed) {
    sqlite3_bind_int64(byRowid.get(), 1, rowid);
    if (sqlite3_step(byRowid.get()) == SQLITE_ROW) keepRow(byRowid.get(), rows);
    sqlite3_reset(byRowid.get());
  }
  return rows;
}

}  // namespace qm
