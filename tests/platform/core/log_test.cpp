// Lines reach the log file whole and in order although they are written by the sink's own
// thread: across full queues, a line longer than a queue, a switch of file and a forked child.
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace qm::test {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFile : public ::testing::Test {
 protected:
  void TearDown() override { closeLogFile(); }
  test::TempFolder dir_{"log"};
};

TEST_F(LogFile, EveryLineArrivesInOrderThroughFullQueuesAndOverlongLines) {
  ASSERT_TRUE(openLogFile((dir_ / "a.log").string()));
  std::string expected;
  const std::string longLine(40 * 1024, 'x');  // longer than a queue holds
  for (int i = 0; i < 3000; ++i) {
    std::string line = "line " + std::to_string(i);
    if (i == 1500) line = longLine;
    logLine(line);
    expected += line + "\n";
  }
  closeLogFile();
  EXPECT_EQ(readFile(dir_ / "a.log"), expected);
}

TEST_F(LogFile, ClosingTellsWhetherEveryLineReachedTheFile) {
  ASSERT_TRUE(openLogFile((dir_ / "fine.log").string()));
  logLine("kept");
  EXPECT_EQ(closeLogFile(), "");
  EXPECT_EQ(readFile(dir_ / "fine.log"), "kept\n");

  // A device that takes no bytes opens like any file; its writes fail.
  ASSERT_TRUE(openLogFile("/dev/full"));
  logLine("lost");
  EXPECT_EQ(closeLogFile(), "No space left on device");
  // The next file starts with a clean record.
  ASSERT_TRUE(openLogFile((dir_ / "after.log").string()));
  logLine("kept again");
  EXPECT_EQ(closeLogFile(), "");
}

TEST_F(LogFile, LinesGoToTheFileOpenWhenTheyWereLogged) {
  ASSERT_TRUE(openLogFile((dir_ / "first.log").string()));
  logLine("one");
  logLine("two");
  ASSERT_TRUE(openLogFile((dir_ / "second.log").string()));
  logLine("three");
  closeLogFile();
  logLine("after close");
  EXPECT_EQ(readFile(dir_ / "first.log"), "one\ntwo\n");
  EXPECT_EQ(readFile(dir_ / "second.log"), "three\n");
}

TEST_F(LogFile, AForkedChildWritesItsLinesAtOnceAndNotTheParentsQueue) {
  ASSERT_TRUE(openLogFile((dir_ / "shared.log").string()));
  logLine("parent before");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    logLine("child");
    _exit(0);  // no exit handlers: only what was written at once is in the file
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  closeLogFile();
  std::string text = readFile(dir_ / "shared.log");
  EXPECT_NE(text.find("child\n"), std::string::npos) << text;
  // The parent's queued line is written once, by the parent.
  EXPECT_EQ(text.find("parent before\n"), text.rfind("parent before\n")) << text;
  EXPECT_NE(text.find("parent before\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace qm::test
