#include "platform/app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Puts a program name first, as main() would receive it, so the real arguments start at index 1.
// The pointers lead into args, which is gone when this returns, so whatever the result keeps must
// be its own copy.
CommandLineResult parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"quillmarsh"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, NoArgumentsGiveTheWindowDefaults) {
  CommandLineResult result = parse({});
  ASSERT_TRUE(result.options) << result.error;
  const CommandLine& line = *result.options;
  EXPECT_FALSE(line.headless);
  EXPECT_FALSE(line.frames);
  EXPECT_EQ(line.scene, "");
  EXPECT_DOUBLE_EQ(line.dt, 1.0 / 60.0);
  EXPECT_FALSE(line.screen);
  EXPECT_FALSE(line.seed);
  EXPECT_TRUE(line.dataDir.empty() && line.inputFile.empty() && line.logFile.empty() &&
              line.dumpFile.empty());
  EXPECT_TRUE(line.screenshots.empty());
  EXPECT_FALSE(line.stats || line.fullscreen || line.autoplay || line.help);
}

// The first list gives each value as the next argument and the second joins it with '='. Both must
// end in the same options. The second also writes the screen size with a capital X, which reads
// the same.
TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  const std::vector<std::vector<std::string>> spellings = {
      {"--headless",
       "--frames",
       "600",
       "--scene",
       "gameplay",
       "--dt",
       "0.05",
       "--screen",
       "1280x720",
       "--seed",
       "18446744073709551615",
       "--data-dir",
       "/tmp/d",
       "--input",
       "in.txt",
       "--log",
       "out.log",
       "--dump",
       "dump.json",
       "--screenshot",
       "a@b.png@10",
       "--screenshot",
       "c.png@0",
       "--stats",
       "--fullscreen",
       "--autoplay"},
      {"--headless", "--frames=600", "--scene=gameplay", "--dt=0.05", "--screen=1280X720",
       "--seed=18446744073709551615", "--data-dir=/tmp/d", "--input=in.txt", "--log=out.log",
       "--dump=dump.json", "--screenshot=a@b.png@10", "--screenshot=c.png@0", "--stats",
       "--fullscreen", "--autoplay"},
  };
  for (const auto& args : spellings) {
    CommandLineResult result = parse(args);
    ASSERT_TRUE(result.options) << result.error;
    const CommandLine& line = *result.options;
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.frames, 600);
    EXPECT_EQ(line.scene, "gameplay");
    EXPECT_DOUBLE_EQ(line.dt, 0.05);
    ASSERT_TRUE(line.screen);
    EXPECT_EQ(*line.screen, glm::ivec2(1280, 720));
    // This is the largest unsigned 64-bit number, 2^64 - 1. A seed read through a signed integer
    // or a double would not come out exact.
    EXPECT_EQ(line.seed, 18446744073709551615ull);
    EXPECT_EQ(line.dataDir, "/tmp/d");
    EXPECT_EQ(line.inputFile, "in.txt");
    EXPECT_EQ(line.logFile, "out.log");
    EXPECT_EQ(line.dumpFile, "dump.json");
    // --screenshot may be repeated and keeps the order given, whereas a second --frames or --scene
    // is an error.
    ASSERT_EQ(line.screenshots.size(), 2u);
    // The last '@' splits, so the path keeps its own '@'.
    EXPECT_EQ(line.screenshots[0].path, "a@b.png");
    EXPECT_EQ(line.screenshots[0].frame, 10);
    EXPECT_EQ(line.screenshots[1].path, "c.png");
    EXPECT_EQ(line.screenshots[1].frame, 0);
    EXPECT_TRUE(line.stats);
    EXPECT_TRUE(line.fullscreen);
    EXPECT_TRUE(line.autoplay);
    EXPECT_FALSE(line.help);
  }
}

TEST(CommandLine, AcceptsTheEdgesOfEachRange) {
  const std::vector<std::vector<std::string>> good = {
      {"--frames", "1"},            // frames without --headless is allowed
      {"--dt", "0.1"},              // the longest frame
      {"--dt", "1e-4"},             // exponent form
      {"--screen", "1x1"},          // smallest screen
      {"--screen", "16384x16384"},  // largest screen
      {"--seed", "0"},
      {"--safe-area", "0,0,0,0"},
      {"--safe-area=16384,0,0,16384"},
      {"--scene=a=b"},  // only the first '=' splits
      {"--log", "-"},   // a single dash is a value, not an option
      {"--headless", "--frames", "10", "--screenshot", "s.png@9"},  // the last frame
  };
  for (const auto& args : good) {
    CommandLineResult result = parse(args);
    EXPECT_TRUE(result.options) << args[0] << ": " << result.error;
  }
  EXPECT_EQ(parse({"--scene=a=b"}).options->scene, "a=b");
  EXPECT_DOUBLE_EQ(parse({"--dt", "1e-4"}).options->dt, 1e-4);
  EXPECT_EQ(parse({"--safe-area", "88,12,44,63"}).options->safeArea,
            (SafeAreaInsets{88, 12, 44, 63}));
  EXPECT_FALSE(parse({}).options->safeArea);
}

TEST(CommandLine, BadLinesGiveOneMessageNamingOptionAndValue) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--frobnicate=3"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"gameplay"}, "unexpected argument 'gameplay' (options start with --)"},
      {{"--frames"}, "--frames needs a value (--frames N)"},
      {{"--frames", "--headless"}, "--frames needs a value (--frames N)"},
      {{"--frames="}, "--frames needs a value (--frames N)"},
      {{"--scene", ""}, "--scene needs a value (--scene NAME)"},
      {{"--frames", "abc"}, "--frames: 'abc' is not a whole number"},
      {{"--frames", "12abc"}, "--frames: '12abc' is not a whole number"},
      {{"--frames", "1.5"}, "--frames: '1.5' is not a whole number"},
      {{"--frames", "0"}, "--frames: '0' is out of range (at least 1)"},
      {{"--frames", "-5"}, "--frames: '-5' is out of range (at least 1)"},
      {{"--frames", "99999999999999999999"},
       "--frames: '99999999999999999999' is out of range (at least 1)"},
      {{"--dt", "fast"}, "--dt: 'fast' is not a number of seconds"},
      {{"--dt", "0"},
       "--dt: '0' is out of range (more than 0, at most 0.1, the longest game step of a frame)"},
      {{"--dt", "-0.01"},
       "--dt: '-0.01' is out of range (more than 0, at most 0.1, the longest game step of a "
       "frame)"},
      {{"--dt", "0.11"},
       "--dt: '0.11' is out of range (more than 0, at most 0.1, the longest game step of a frame)"},
      {{"--dt", "1.5"},
       "--dt: '1.5' is out of range (more than 0, at most 0.1, the longest game step of a frame)"},
      {{"--dt", "nan"},
       "--dt: 'nan' is out of range (more than 0, at most 0.1, the longest game step of a frame)"},
      {{"--screen", "1920"}, "--screen: '1920' is not WxH (such as 1920x1080)"},
      {{"--screen", "1920x"}, "--screen: '1920x' is not WxH (such as 1920x1080)"},
      {{"--screen", "ax1080"}, "--screen: 'ax1080' is not WxH (such as 1920x1080)"},
      {{"--screen", "0x1080"}, "--screen: '0x1080' is out of range (each side 1 to 16384)"},
      {{"--screen", "1920x16385"}, "--screen: '1920x16385' is out of range (each side 1 to 16384)"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"},
       "--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615"},
      {{"--screenshot", "shot.png"},
       "--screenshot: 'shot.png' is not FILE@FRAME (such as shot.png@120)"},
      {{"--screenshot", "@12"}, "--screenshot: '@12' is not FILE@FRAME (such as shot.png@120)"},
      {{"--screenshot", "shot.png@"},
       "--screenshot: 'shot.png@' is not FILE@FRAME (such as shot.png@120)"},
      {{"--screenshot", "shot.png@x"},
       "--screenshot: 'shot.png@x': frame 'x' is not a whole number"},
      {{"--screenshot", "shot.png@-1"},
       "--screenshot: 'shot.png@-1': frame '-1' is out of range (frames count from 0)"},
      {{"--headless", "--frames", "100", "--screenshot", "late.png@100"},
       "--screenshot: frame 100 of 'late.png@100' is never reached with --frames 100 (frames "
       "count from 0)"},
      {{"--safe-area", "88,0,88"},
       "--safe-area: '88,0,88' is not L,T,R,B (pixels, such as 88,0,88,42)"},
      {{"--safe-area", "1,2,3,4,5"},
       "--safe-area: '1,2,3,4,5' is not L,T,R,B (pixels, such as 88,0,88,42)"},
      {{"--safe-area", "1,,3,4"},
       "--safe-area: '1,,3,4' is not L,T,R,B (pixels, such as 88,0,88,42)"},
      {{"--safe-area", "1,-2,3,4"},
       "--safe-area: '1,-2,3,4' is out of range (each side 0 to 16384)"},
      {{"--safe-area", "1,2,3,16385"},
       "--safe-area: '1,2,3,16385' is out of range (each side 0 to 16384)"},
      {{"--headless", "--headless"}, "--headless is given more than once"},
      {{"--frames", "1", "--frames=2"}, "--frames is given more than once"},
      {{"--scene", "a", "--scene", "a"}, "--scene is given more than once"},
      {{"--headless=yes"}, "--headless takes no value (got 'yes')"},
      {{"--autoplay=on"}, "--autoplay takes no value (got 'on')"},
  };
  for (const Case& c : cases) {
    CommandLineResult result = parse(c.args);
    EXPECT_FALSE(result.options) << c.error;
    EXPECT_EQ(result.error, c.error);
  }
}

// The word after --frames would be an error on its own, so the parse succeeds only if it stops at
// the help flag. Options read before it are kept.
TEST(CommandLine, HelpEndsTheParse) {
  for (const char* flag : {"--help", "-h"}) {
    CommandLineResult result = parse({"--headless", flag, "--frames", "nonsense"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_TRUE(result.options->help);
    EXPECT_TRUE(result.options->headless);
  }
  // What comes before it is still checked.
  EXPECT_EQ(parse({"--frames", "0", "--help"}).error, "--frames: '0' is out of range (at least 1)");
}

// The placeholders are searched for as well, so the usage must show what kind of value each option
// takes. A new option needs its entry added here by hand.
TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = commandLineUsage();
  for (const char* option :
       {"--headless", "--frames N", "--scene NAME", "--dt SECONDS", "--screen WxH", "--seed N",
        "--data-dir DIR", "--safe-area L,T,R,B", "--input FILE", "--log FILE", "--dump FILE",
        "--screenshot FILE@FRAME", "--stats", "--fullscreen", "--autoplay", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // Ends with a newline, so the text can be printed as it is.
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace qm
