#pragma once
// What can still be read from a damaged store file before it is set aside: every row of the
// settings table whose key is text and whose value is an integer and reads back without an
// error. A damaged page loses the rows on it, not the ones around it.
#include <functional>
#include <map>
#include <string>

struct sqlite3;

namespace qm {

// Values outside the int range are clamped, as a normal read clamps them. Never fails: a file
// that reads as nothing gives nothing.
std::map<std::string, int, std::less<>> readableSettingsRows(sqlite3* db);

}  // namespace qm
