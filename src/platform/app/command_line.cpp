/*
 * Turns the program's arguments into a CommandLine, or into one message that says what is wrong
 * with the first bad argument. The parser looks each argument up in a table of options, settles
 * where its value comes from, and passes the value on to a switch that converts and stores it. The
 * readers for numbers, sizes and screenshots report trouble as a returned string, where empty
 * means success. Parsing stops at the first error or at a request for help. A rule that spans two
 * options is checked once the whole line has been read, because options may come in any order.
 */
#include "platform/app/command_line.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "platform/core/real_text.h"
#include "platform/core/time.h"

namespace qm {

namespace {

// A new option needs an enumerator here, a row in kOptions, a case in apply() and a line in the
// usage text.
enum class Option {
  Headless,
  Frames,
  Scene,
  Dt,
  Screen,
  SafeArea,
  Seed,
  DataDir,
  Input,
  Log,
  Dump,
  Screenshot,
  Stats,
  Fullscreen,
  Autoplay,
  Help,
};

struct OptionInfo {
  std::string_view name;
  Option option;
  // Also quoted in the error for a missing value, as in "--frames needs a value (--frames N)".
  std::string_view valueName;  // empty for a switch that takes no value
  bool repeatable = false;
};

// Names carry their dashes because they are compared with the argument's whole text before any
// '='. The row order has no meaning of its own, but a row's position is also its slot in the
// parser's record of options already seen.
constexpr std::array kOptions = {
    OptionInfo{"--headless", Option::Headless, ""},
    OptionInfo{"--frames", Option::Frames, "N"},
    OptionInfo{"--scene", Option::Scene, "NAME"},
    OptionInfo{"--dt", Option::Dt, "SECONDS"},
    OptionInfo{"--screen", Option::Screen, "WxH"},
    OptionInfo{"--safe-area", Option::SafeArea, "L,T,R,B"},
    OptionInfo{"--seed", Option::Seed, "N"},
    OptionInfo{"--data-dir", Option::DataDir, "DIR"},
    OptionInfo{"--input", Option::Input, "FILE"},
    OptionInfo{"--log", Option::Log, "FILE"},
    OptionInfo{"--dump", Option::Dump, "FILE"},
    OptionInfo{"--screenshot", Option::Screenshot, "FILE@FRAME", true},
    OptionInfo{"--stats", Option::Stats, ""},
    OptionInfo{"--fullscreen", Option::Fullscreen, ""},
    OptionInfo{"--autoplay", Option::Autoplay, ""},
    OptionInfo{"--help", Option::Help, ""},
};

// Inclusive limit in pixels, shared by the sides of --screen and the insets of --safe-area.
constexpr int kMaxScreenSide = 16384;

// Returns a pointer into kOptions itself, not to a copy: the parser subtracts the table's start
// from it to get the row number.
const OptionInfo* findOption(std::string_view name) {
  for (const OptionInfo& info : kOptions) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Whole numbers are read with from_chars so that "12abc", " 12" and "+12" are all refused rather
// than half-read the way atoi or stoll would.
template <typename Int>
std::optional<Int> parseWhole(std::string_view text, bool& outOfRange) {
  Int value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Reported apart from the empty result, so that callers can tell a number too big for Int from
  // text that is no number.
  outOfRange = ec == std::errc::result_out_of_range;
  // from_chars stops at the first character it cannot use, so "12abc" converts to 12 with ptr at
  // the 'a'; comparing ptr with the end is what refuses it. Empty text fails with an error code.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> parseReal(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // The qualifier is needed: an unqualified call would find this one-argument function, which
  // hides the one in the enclosing namespace.
  auto [ptr, ec] = qm::parseReal(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Reads a whole number at least `minimum` into `out`; on failure returns the message.
std::string readWholeAtLeast(std::string_view flag, std::string_view text, long long minimum,
                             long long& out) {
  bool outOfRange = false;
  std::optional<long long> value = parseWhole<long long>(text, outOfRange);
  std::string range = "at least " + std::to_string(minimum);
  // Range comes first because an overflowing number also leaves `value` empty and would otherwise
  // be called "not a whole number". With a minimum of 1, "0" parses and is refused here, while
  // "abc" falls through to the next message.
  if (outOfRange || (value && *value < minimum)) {
    return std::string(flag) + ": " + quoted(text) + " is out of range (" + range + ")";
  }
  if (!value) return std::string(flag) + ": " + quoted(text) + " is not a whole number";
  out = *value;
  return {};
}

std::string readScreen(std::string_view text, glm::ivec2& out) {
  const std::string prefix = "--screen: " + quoted(text);
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string_view::npos) return prefix + " is not WxH (such as 1920x1080)";
  bool outOfRange = false;
  std::optional<int> width = parseWhole<int>(text.substr(0, cross), outOfRange);
  bool heightOutOfRange = false;
  std::optional<int> height = parseWhole<int>(text.substr(cross + 1), heightOutOfRange);
  // Merged before either side is looked at, so one overflowing side gives the range message
  // whatever the other side holds.
  outOfRange = outOfRange || heightOutOfRange;
  if (!outOfRange && (!width || !height)) return prefix + " is not WxH (such as 1920x1080)";
  // outOfRange must stay the first test. When it is false, the check above has shown that both
  // sides hold a value; when it is true, one may be empty and must not be dereferenced.
  if (outOfRange || *width < 1 || *width > kMaxScreenSide || *height < 1 ||
      *height > kMaxScreenSide) {
    return prefix + " is out of range (each side 1 to " + std::to_string(kMaxScreenSide) + ")";
  }
  out = {*width, *height};
  return {};
}

// Fills `out` side by side as it reads, so after an error it may be partly written; the caller
// stores it only on success.
std::string readSafeArea(std::string_view text, SafeAreaInsets& out) {
  const std::string prefix = "--safe-area: " + quoted(text);
  std::string shape = prefix + " is not L,T,R,B (pixels, such as 88,0,88,42)";
  // Same order as the text: left, top, right, bottom.
  int* sides[] = {&out.left, &out.top, &out.right, &out.bottom};
  std::size_t start = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // The fourth number runs to the end of the text instead of to a comma. For "88,0,88,42" the
    // pieces end at 2, 4, 7 and 10. A fifth number, as in "1,2,3,4,5", leaves "4,5" as the last
    // piece, which is refused as not whole.
    std::size_t comma = i < 3 ? text.find(',', start) : text.size();
    if (comma == std::string_view::npos) return shape;
    bool outOfRange = false;
    std::optional<int> value = parseWhole<int>(text.substr(start, comma - start), outOfRange);
    // Zero is allowed, for an edge that hides nothing. Whether the insets leave any of the screen
    // is checked in appMain, once the screen size is known.
    if (outOfRange || (value && (*value < 0 || *value > kMaxScreenSide)))
      return prefix + " is out of range (each side 0 to " + std::to_string(kMaxScreenSide) + ")";
    if (!value) return shape;
    *sides[i] = *value;
    start = comma + 1;
  }
  return {};
}

std::string readScreenshot(std::string_view text, std::vector<ScreenshotRequest>& out) {
  const std::string prefix = "--screenshot: " + quoted(text);
  // The last '@' splits, so a file path may itself contain '@'.
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) {
    return prefix + " is not FILE@FRAME (such as shot.png@120)";
  }
  const std::string_view frameText = text.substr(at + 1);
  bool outOfRange = false;
  std::optional<long long> frame = parseWhole<long long>(frameText, outOfRange);
  if (outOfRange || (frame && *frame < 0)) {
    return prefix + ": frame " + quoted(frameText) + " is out of range (frames count from 0)";
  }
  if (!frame) return prefix + ": frame " + quoted(frameText) + " is not a whole number";
  out.push_back({std::string(text.substr(0, at)), *frame});
  return {};
}

// Stores one option's value; returns the error message, or "" when the value was good.
std::string apply(Option option, std::string_view value, CommandLine& line) {
  switch (option) {
    case Option::Headless:
      line.headless = true;
      return {};
    case Option::Stats:
      line.stats = true;
      return {};
    case Option::Fullscreen:
      line.fullscreen = true;
      return {};
    case Option::Autoplay:
      line.autoplay = true;
      return {};
    case Option::Help:
      line.help = true;
      return {};
    case Option::Frames: {
      long long frames = 0;
      std::string error = readWholeAtLeast("--frames", value, 1, frames);
      // Left unset without the option, which the main loop takes as no limit on frames.
      if (error.empty()) line.frames = frames;
      return error;
    }
    case Option::Dt: {
      std::optional<double> dt = parseReal(value);
      if (!dt) return "--dt: " + quoted(value) + " is not a number of seconds";
      // A longer frame would be cut to the game's longest step: the run would not be the one
      // asked for.
      if (!std::isfinite(*dt) || *dt <= 0 || *dt > Clock::kMaxFrameTime) {
        // The limit is written out as 0.1 here and in the usage text, so a change to
        // Clock::kMaxFrameTime means editing both.
        return "--dt: " + quoted(value) +
               " is out of range (more than 0, at most 0.1, the longest game step of a frame)";
      }
      line.dt = *dt;
      return {};
    }
    case Option::Screen: {
      glm::ivec2 screen{};
      std::string error = readScreen(value, screen);
      // Stays empty when not given, so that the app can pick a different default for a window than
      // for a headless run.
      if (error.empty()) line.screen = screen;
      return error;
    }
    case Option::SafeArea: {
      SafeAreaInsets insets;
      std::string error = readSafeArea(value, insets);
      if (error.empty()) line.safeArea = insets;
      return error;
    }
    case Option::Seed: {
      bool outOfRange = false;
      std::optional<std::uint64_t> seed = parseWhole<std::uint64_t>(value, outOfRange);
      // One message covers both bad text and overflow, so outOfRange is not consulted. "-1" ends
      // here too, since from_chars takes no minus sign for an unsigned type.
      if (!seed) {
        return "--seed: " + quoted(value) + " is not a whole number from 0 to " +
               std::to_string(UINT64_MAX);
      }
      line.seed = *seed;
      return {};
    }
    // The parser refuses empty values before calling this, so an empty string in this and the
    // other text fields means the option was not given.
    case Option::Scene:
      line.scene = value;
      return {};
    case Option::DataDir:
      line.dataDir = value;
      return {};
    case Option::Input:
      line.inputFile = value;
      return {};
    case Option::Log:
      line.logFile = value;
      return {};
    case Option::Dump:
      line.dumpFile = value;
      return {};
    case Option::Screenshot:
      return readScreenshot(value, line.screenshots);
  }
  return {};
}

// A screenshot past the last frame would silently never be taken; say so now instead.
std::string checkScreenshotsReachable(const CommandLine& line) {
  if (!line.frames) return {};
  for (const ScreenshotRequest& shot : line.screenshots) {
    // With --frames 100 the frames are 0 to 99, so a request for frame 100 is already too late.
    if (shot.frame >= *line.frames) {
      return "--screenshot: frame " + std::to_string(shot.frame) + " of " +
             quoted(shot.path + "@" + std::to_string(shot.frame)) +
             " is never reached with --frames " + std::to_string(*line.frames) +
             " (frames count from 0)";
    }
  }
  return {};
}

// An empty `options` is how the caller recognises a failure; the message goes with it.
CommandLineResult failure(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

CommandLineResult parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  std::array<bool, kOptions.size()> seen{};
  // Starts at 1 because argv[0] is the program's name.
  for (int index = 1; index < argc; ++index) {
    std::string_view arg = argv[index];
    // Rewritten before the lookup, so both spellings share one table row.
    if (arg == "-h") arg = "--help";
    if (!arg.starts_with("-")) {
      return failure("unexpected argument " + quoted(arg) + " (options start with --)");
    }
    const std::size_t equals = arg.find('=');
    // Without a '=' the position is npos, and substr then yields the whole argument.
    const std::string_view name = arg.substr(0, equals);
    const OptionInfo* info = findOption(name);
    if (!info) return failure("unknown option " + quoted(name));

    bool& wasSeen = seen[static_cast<std::size_t>(info - kOptions.data())];
    // A second --seed is an error rather than silently replacing the first; --screenshot is marked
    // repeatable and adds to a list.
    if (wasSeen && !info->repeatable) {
      return failure(std::string(name) + " is given more than once");
    }
    wasSeen = true;

    std::string_view value;
    if (info->valueName.empty()) {
      if (equals != std::string_view::npos) {
        return failure(std::string(name) + " takes no value (got " +
                       quoted(arg.substr(equals + 1)) + ")");
      }
    } else {
      if (equals != std::string_view::npos) {
        value = arg.substr(equals + 1);
      } else if (index + 1 < argc && !std::string_view(argv[index + 1]).starts_with("--")) {
        // Moves the loop's own index on, so the value is not read again as an argument.
        value = argv[++index];
      }
      // Catches "--scene=" as well as an option at the end of the line with nothing after it.
      if (value.empty()) {
        return failure(std::string(name) + " needs a value (" + std::string(name) + " " +
                       std::string(info->valueName) + ")");
      }
    }

    std::string error = apply(info->option, value, line);
    if (!error.empty()) return failure(std::move(error));
    // Help ends the parse at once: arguments after it are not looked at, while an error before it
    // has already been returned.
    if (line.help) return {std::move(line), {}};
  }
  // Has to wait until the loop is done, since --screenshot may stand before the --frames it is
  // checked against.
  std::string error = checkScreenshotsReachable(line);
  if (!error.empty()) return failure(std::move(error));
  return {std::move(line), {}};
}

// Written by hand, not built from kOptions, so names, value forms and defaults here must be kept
// in step with the table and the code that applies them. It ends with its own newline, as appMain
// prints it unchanged.
std::string commandLineUsage() {
  return "Usage: quillmarsh [options]\n"
         "\n"
         "With no options the game opens a window and starts at the splash scene.\n"
         "\n"
         "  --headless                no window, no sound device, fixed frame time\n"
         "  --frames N                run N frames (0 .. N-1), then quit\n"
         "  --scene NAME              start in this scene instead of the splash\n"
         "  --dt SECONDS              frame time for headless runs (default 1/60, at most 0.1)\n"
         "  --screen WxH              screen size in pixels (headless default 1920x1080)\n"
         "  --safe-area L,T,R,B       hidden screen edges in pixels (a cut-out, a home bar)\n"
         "  --seed N                  seed the random generator\n"
         "  --data-dir DIR            where the settings store lives\n"
         "                            (default: the per-user data dir)\n"
         "  --input FILE              scripted input; works in both modes\n"
         "  --log FILE                also write every log line to FILE\n"
         "  --dump FILE               at exit, write the game's state as JSON to FILE\n"
         "  --screenshot FILE@FRAME   save what is drawn at FRAME (from 0) as PNG; repeatable\n"
         "  --stats                   print frame statistics at exit\n"
         "  --fullscreen              open the window full screen\n"
         "  --autoplay                a bot plays every run (window or headless)\n"
         "  -h, --help                show this text\n"
         "\n"
         "Every option also reads as --option=value.\n"
         "\n"
         "Input script: one event per line as FRAME EVENT ARGS; '#' starts a comment.\n"
         "  120 key_down Space        key_up likewise; keys: Space E T Escape\n"
         "  130 mouse_down 960 540    mouse_up, mouse_move; pixels, origin bottom-left\n"
         "  140 touch_begin 1 960 540 touch_move, touch_stationary, touch_end, touch_cancel\n"
         "  150 tap PlayBtn           press on the named object, release on the next frame\n"
         "  160 tap Menu/Panel/OkBtn  the same by path, where several objects share a name\n"
         "  900 quit\n";
}

}  // namespace qm
