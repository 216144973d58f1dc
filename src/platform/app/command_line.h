#pragma once
// The game's command line: a stable interface that tests and tools rely on.
// parseCommandLine() only reads the arguments; it opens no file and checks no path. Defaults that
// depend on the mode (the headless screen size, the per-user data dir) are applied by the app,
// so an option that was not given stays empty here.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/app_host.h"

namespace qm {

// Save what is drawn at `frame` (counted from 0) as a PNG at `path`.
struct ScreenshotRequest {
  std::string path;
  long long frame = 0;
};

struct CommandLine {
  bool headless = false;
  std::optional<long long> frames;   // --frames N (N >= 1): run frames 0 .. N-1, then quit
  std::string scene;                 // --scene NAME ("" = the first scene)
  double dt = 1.0 / 60.0;            // --dt SECONDS (> 0, <= 1): headless frame time
  std::optional<glm::ivec2> screen;  // --screen WxH in pixels (each 1..16384)
  // --safe-area L,T,R,B: hidden edges in pixels (each 0..16384), as a phone's cut-out would
  std::optional<SafeAreaInsets> safeArea;
  std::optional<std::uint64_t> seed;           // --seed N (unset = seeded from entropy)
  std::string dataDir;                         // --data-dir DIR ("" = the per-user data dir)
  std::string inputFile;                       // --input FILE (scripted input)
  std::string logFile;                         // --log FILE
  std::string dumpFile;                        // --dump FILE (state as JSON at exit)
  std::vector<ScreenshotRequest> screenshots;  // --screenshot FILE@FRAME, repeatable
  bool stats = false;                          // --stats
  bool fullscreen = false;                     // --fullscreen
  bool autoplay = false;                       // --autoplay: a bot plays the runs
  bool help = false;                           // --help / -h
};

// Exactly one of the two is meaningful: `options` when the line was good, otherwise `error`, one
// sentence naming the option and the value at fault (no trailing newline).
struct CommandLineResult {
  std::optional<CommandLine> options;
  std::string error;
};

// argv[0] is the program name and is skipped. Every option also reads as --option=value.
// --help (or -h) ends the parse at once: what follows it is not checked, and the result has
// help = true so that the caller prints commandLineUsage() and exits.
CommandLineResult parseCommandLine(int argc, const char* const* argv);

// The help text, several lines, ending in a newline.
std::string commandLineUsage();

}  // namespace qm
