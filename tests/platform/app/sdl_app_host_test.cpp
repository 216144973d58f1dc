#include "platform/app/sdl_app_host.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "support/environment_guard.h"
#include "support/temp_folder.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// SDL hands a link to the desktop's opener (xdg-open here). A stand-in opener, first on PATH,
// writes down the arguments it got, so a link full of shell syntax shows whether a shell ever
// saw it.
TEST(SdlAppHost, ALinkReachesTheOpenerAsOneArgumentWithoutAShell) {
  const TempFolder dir("opener");
  fs::path record = dir / "args.txt";
  fs::path marker = dir / "ran_by_a_shell";
  {
    std::ofstream opener(dir / "xdg-open");
    opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '"
           << record.string() << ".part' '" << record.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const std::string url = "https://example.org/app?id=1&x=2;touch " + marker.string() +
                          " $(touch " + marker.string() + ") 'q'";
  LogCapture log;
  SdlAppHost host;
  {
    EnvironmentGuard path{"PATH"};  // the stand-in goes first only while the host opens the link
    const char* oldPath = std::getenv("PATH");
    setenv("PATH", (dir.string() + ":" + (oldPath ? oldPath : "")).c_str(), 1);
    host.openUrl(url);
  }

  // The opener runs in a process of its own; give it a moment.
  for (int i = 0; i < 200 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(record)) << "the opener never ran";
  std::ifstream in(record);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, url);
  EXPECT_FALSE(fs::exists(marker));
  // Headless runs and the window log the same line.
  EXPECT_THAT(log.lines(), ::testing::Contains("Open URL: " + url));
}

}  // namespace
}  // namespace qm::test
