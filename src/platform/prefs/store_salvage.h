#pragma once
// What can still be read from a damaged store file before it is set aside: every row of the
// settings table whose key is valid UTF-8 text (no key the game uses is anything else) and whose
// value is an integer and reads back without an error. A damaged page loses the rows on it, not
// the ones around it.
#include <functional>
#include <map>
#include <string>

struct sqlite3;

namespace qm {

struct SalvagedRows {
  std::map<std::string, int, std::less<>> rows;
  // The table read from start to end without an error and every row of it with a text key was
  // carried: nothing of the player's was left behind.
  bool whole = false;
};

// Values outside the int range are clamped, as a normal read clamps them. Never fails: a file
// that reads as nothing gives nothing.
SalvagedRows salvageSettingsRows(sqlite3* db);

}  // namespace qm
