// The dump's stored progress: every key the file holds is written, also one that is not valid
// text (another program's, or a damaged row's), escaped instead of ending the program.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/utf8_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_dump.h"
#include "platform/prefs/settings_store.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(SceneDumpProgress, KeysThatAreNotTextAreWrittenEscaped) {
  const test::TempFolder dir("dump");
  const std::string store = (dir / SettingsStore::kFileName).string();
  { SettingsStore(store, SettingsStore::Opening::InPlace).setInt("TotalCoins", 12); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES (CAST(X'4D79FF5C' AS TEXT), 3)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  const std::string dumpPath = (dir / "dump.json").string();
  {
    Engine engine(EngineConfig{{640, 360}, 1, dir.string(), {}, nullptr});
    EXPECT_NO_THROW(EXPECT_TRUE(writeDumpFile(engine, dumpPath)));
  }
  std::ifstream in(dumpPath);
  Json dump = Json::parse(in);
  EXPECT_EQ(dump["progress"]["TotalCoins"], 12);
  EXPECT_EQ(dump["progress"]["My\\xff\\\\"], 3);
}

TEST(Utf8Text, ValidTextStaysAndBrokenBytesAreEscaped) {
  struct Case {
    std::string in;
    bool valid;
    std::string escaped;
  };
  const Case cases[] = {
      {"TotalCoins", true, "TotalCoins"},
      {"caf\xc3\xa9 \\", true, "caf\xc3\xa9 \\"},
      {"\xf0\x9f\x99\x82", true, "\xf0\x9f\x99\x82"},
      {"a\xff", false, "a\\xff"},
      {"\xc0\xaf", false, "\\xc0\\xaf"},           // an overlong slash
      {"\xed\xa0\x80", false, "\\xed\\xa0\\x80"},  // a surrogate
      {"\xe2\x82", false, "\\xe2\\x82"},           // cut short
      {"x\\\xf5", false, "x\\\\\\xf5"},            // beyond U+10FFFF, beside a backslash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(isValidUtf8(c.in), c.valid);
    EXPECT_EQ(escapedUtf8(c.in), c.escaped);
  }
}

}  // namespace
}  // namespace qm
