/*
 * Turns the text of an input script into a list of timed events and later replays that list into
 * an Input. parseInputScript cuts the text into lines, and parseLine checks each against two
 * tables of names, so one bad line refuses the whole script with its place in the message. The
 * sorted events then belong to ScriptedInput, whose feed walks them with one forward index and
 * hands each to apply. A tap spans two calls: apply presses and remembers the point, and a later
 * feed releases there. The first failed tap stops all further feeding.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/core/real_text.h"
#include "platform/input/pad_button_names.h"

namespace qm {

namespace {

// The shape of what follows the event's name; it selects the branch of parseLine that checks the
// rest of the line.
enum class Arguments { None, Key, Point, FingerPoint, Name, PadButton };

struct EventInfo {
  std::string_view name;
  ScriptEventKind kind;
  Arguments arguments;
};

// Looked up by exact, case-sensitive name, so the order of rows is free. A new kind needs a row
// here and a case in ScriptedInput::apply.
constexpr std::array kEvents = {
    EventInfo{"key_down", ScriptEventKind::KeyDown, Arguments::Key},
    EventInfo{"key_up", ScriptEventKind::KeyUp, Arguments::Key},
    EventInfo{"mouse_down", ScriptEventKind::MouseDown, Arguments::Point},
    EventInfo{"mouse_up", ScriptEventKind::MouseUp, Arguments::Point},
    EventInfo{"mouse_move", ScriptEventKind::MouseMove, Arguments::Point},
    EventInfo{"touch_begin", ScriptEventKind::TouchBegin, Arguments::FingerPoint},
    EventInfo{"touch_move", ScriptEventKind::TouchMove, Arguments::FingerPoint},
    EventInfo{"touch_stationary", ScriptEventKind::TouchStationary, Arguments::FingerPoint},
    EventInfo{"touch_end", ScriptEventKind::TouchEnd, Arguments::FingerPoint},
    EventInfo{"touch_cancel", ScriptEventKind::TouchCancel, Arguments::FingerPoint},
    EventInfo{"pad_down", ScriptEventKind::PadDown, Arguments::PadButton},
    EventInfo{"pad_up", ScriptEventKind::PadUp, Arguments::PadButton},
    EventInfo{"pad_removed", ScriptEventKind::PadRemoved, Arguments::None},
    EventInfo{"tap", ScriptEventKind::Tap, Arguments::Name},
    EventInfo{"tap_if_shown", ScriptEventKind::TapIfShown, Arguments::Name},
    EventInfo{"quit", ScriptEventKind::Quit, Arguments::None},
    EventInfo{"focus_lost", ScriptEventKind::FocusLost, Arguments::None},
    EventInfo{"focus_gained", ScriptEventKind::FocusGained, Arguments::None},
    EventInfo{"background", ScriptEventKind::Background, Arguments::None},
    EventInfo{"foreground", ScriptEventKind::Foreground, Arguments::None},
};

constexpr std::array<std::pair<std::string_view, Key>, kKeyCount> kKeys = {{
    {"Space", Key::Space},
    {"E", Key::E},
    {"T", Key::T},
    {"Escape", Key::Escape},
    {"P", Key::P},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Enter", Key::Enter},
}};

// Only shown in error messages. It is not built from kKeys, so a key added there has to be added
// here as well.
constexpr std::string_view kKeyList = "Space, E, T, P, Escape, Up, Down, Left, Right or Enter";
constexpr std::string_view kPadButtonExamples = "a, b, x, y, start, back, dpad_up, ...";
// Holds '\r' so that a script with Windows line ends parses the same: the carriage return counts
// as a blank at the line's end. '\n' is absent because lines are already split there.
constexpr std::string_view kBlanks = " \t\r\f\v";

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A view into the script's text, not a copy, so a token must not outlive that text.
struct Token {
  std::string_view text;
  std::size_t offset = 0;  // where it starts in the line
};

// Splits at blanks, remembering where each token starts (a tap's name runs to the line's end).
std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t at = line.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    std::size_t end = line.find_first_of(kBlanks, at);
    if (end == std::string_view::npos) end = line.size();
    tokens.push_back({line.substr(at, end - at), at});
    at = line.find_first_not_of(kBlanks, end);
  }
  return tokens;
}

std::string_view trimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(kBlanks);
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Succeeds only when the number fills the whole text: "12x" fails because reading stops at the x,
// and "1.5" fails as a frame for the same reason. A value too large for the type fails through ec.
template <typename Number>
bool readNumber(std::string_view text, Number& out) {
  const char* end = text.data() + text.size();
  std::from_chars_result read;
  if constexpr (std::is_floating_point_v<Number>)
    read = parseReal(text.data(), end, out);
  else
    read = std::from_chars(text.data(), end, out);
  auto [ptr, ec] = read;
  if constexpr (std::is_floating_point_v<Number>) {
    // An infinity or NaN is no usable screen coordinate, so it is refused even when it was read
    // without error.
    if (ec == std::errc() && !std::isfinite(out)) return false;
  }
  return ec == std::errc() && ptr == end;
}

// Parses one line that holds at least one token into `event`; returns the message on failure.
std::string parseLine(std::string_view line, const std::vector<Token>& tokens, ScriptEvent& event) {
  // The caller skips lines without tokens, so tokens[0] exists.
  const std::string_view frameText = tokens[0].text;
  if (!readNumber(frameText, event.frame)) return "bad frame number " + quoted(frameText);
  if (event.frame < 0) return "negative frame " + std::string(frameText) + " (frames count from 0)";
  if (tokens.size() < 2) return "missing event after frame " + std::string(frameText);

  const std::string_view name = tokens[1].text;
  auto info = std::find_if(kEvents.begin(), kEvents.end(),
                           [&](const EventInfo& candidate) { return candidate.name == name; });
  if (info == kEvents.end()) return "unknown event " + quoted(name);
  event.kind = info->kind;
  const std::string eventName(name);

  // How many tokens the line may have, counting the frame and the event name: 2 for "9 quit", 3
  // with a key or button, 4 with X Y, 5 with ID X Y.
  std::size_t expected = 2;
  switch (info->arguments) {
    case Arguments::None:
      break;
    case Arguments::Name: {
      if (tokens.size() < 3) return "missing argument: " + eventName + " needs an object name";
      // Taken from the line rather than the tokens, so blanks inside the name survive: in "12 tap
      // Play Button" the third token starts at offset 7 and the target is "Play Button". Returning
      // here skips the extra-argument check, which would reject the second word.
      event.target = trimRight(line.substr(tokens[2].offset));
      return {};
    }
    case Arguments::Key: {
      expected = 3;
      if (tokens.size() < 3)
        return "missing argument: " + eventName + " needs a key (" + std::string(kKeyList) + ")";
      const std::string_view keyName = tokens[2].text;
      auto key = std::find_if(kKeys.begin(), kKeys.end(),
                              [&](const auto& candidate) { return candidate.first == keyName; });
      if (key == kKeys.end()) {
        return "unknown key " + quoted(keyName) + " (" + std::string(kKeyList) + ")";
      }
      event.key = key->second;
      break;
    }
    case Arguments::PadButton: {
      expected = 3;
      if (tokens.size() < 3) {
        return "missing argument: " + eventName + " needs a pad button (" +
               std::string(kPadButtonExamples) + ")";
      }
      const std::string_view buttonName = tokens[2].text;
      std::optional<PadButton> button = padButtonNamed(buttonName);
      if (!button) {
        return "unknown pad button " + quoted(buttonName) + " (" + std::string(kPadButtonExamples) +
               ")";
      }
      event.padButton = *button;
      break;
    }
    case Arguments::Point:
    case Arguments::FingerPoint: {
      const bool withFinger = info->arguments == Arguments::FingerPoint;
      expected = withFinger ? 5 : 4;
      // Checked before any indexing: the reads below reach tokens[3] without a finger and
      // tokens[4] with one.
      if (tokens.size() < expected) {
        return "missing argument: " + eventName + (withFinger ? " needs ID X Y" : " needs X Y");
      }
      std::size_t at = 2;
      if (withFinger) {
        if (!readNumber(tokens[at].text, event.finger)) {
          return "bad number " + quoted(tokens[at].text) + " for the finger ID of " + eventName;
        }
        ++at;
      }
      if (!readNumber(tokens[at].text, event.position.x)) {
        return "bad number " + quoted(tokens[at].text) + " for X of " + eventName;
      }
      if (!readNumber(tokens[at + 1].text, event.position.y)) {
        return "bad number " + quoted(tokens[at + 1].text) + " for Y of " + eventName;
      }
      break;
    }
  }
  // Catches a line such as "5 key_down E T": 4 tokens where 3 are expected, so the message quotes
  // "T".
  if (tokens.size() > expected) {
    return "extra argument " + quoted(tokens[expected].text) + " after " + eventName;
  }
  return {};
}

}  // namespace

InputScriptResult parseInputScript(std::string_view text, std::string_view fileName) {
  InputScript script;
  script.fileName = fileName;
  int lineNumber = 0;
  std::size_t start = 0;
  // With <=, text that ends in a newline gives one last empty line, which is skipped as blank.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a newline. Left at npos, end + 1 would wrap to 0 and the loop would
    // start over from the top.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;

    // Without a '#', find gives npos and substr keeps the whole line. The cut comes before
    // tokenizing, so a tap's name cannot contain '#'.
    line = line.substr(0, line.find('#'));
    const std::vector<Token> tokens = tokenize(line);
    if (tokens.empty()) continue;

    ScriptEvent event;
    event.line = lineNumber;
    std::string error = parseLine(line, tokens, event);
    if (!error.empty()) {
      return {std::nullopt,
              std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + error};
    }
    script.events.push_back(std::move(event));
  }
  // feed only moves forward, so frames must ascend even if the file mixes them. The sort must be
  // stable: a press and a release written for the same frame have to reach Input in that order.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return {std::move(script), {}};
}

InputScriptResult loadInputScript(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    return {std::nullopt, path + ": cannot read the file (" + std::strerror(errno) + ")"};
  }
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  // Stops as soon as the text passes the limit, so an endless source costs at most one buffer more
  // than the limit, and the size check below can still tell that it was too much.
  while (text.size() <= kMaxInputScriptBytes &&
         (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int readError = errno;
  std::fclose(file);
  if (failed) {
    return {std::nullopt, path + ": cannot read the file (" + std::strerror(readError) + ")"};
  }
  if (text.size() > kMaxInputScriptBytes) {
    return {std::nullopt, path + ": more than " + std::to_string(kMaxInputScriptBytes) +
                              " bytes, the most an input script may hold"};
  }
  return parseInputScript(text, path);
}

// Expects the events in frame order, as parseInputScript leaves them; nothing sorts them again
// here.
ScriptedInput::ScriptedInput(InputScript script) : script_(std::move(script)) {}

void ScriptedInput::feed(long long frame, Input& input, const TapResolver& resolve,
                         bool& quitRequested) {
  // lastFrame_ starts at -1, so frame 0 passes. Repeating a frame is allowed too: its events are
  // not fed twice, since next_ is already past them.
  assert(frame >= lastFrame_ && "ScriptedInput::feed: frames went backwards");
  if (!failure_.empty()) return;
  // A tap in frame 10 is released by the first call for a later frame, ahead of that frame's own
  // events, so a tap in frame 11 reads as a release followed by a new press. A repeated call for
  // frame 10 leaves the button down.
  if (pendingRelease_ && frame > lastFrame_) {
    input.mouseUp(releasePoint_);
    pendingRelease_ = false;
  }
  lastFrame_ = frame;

  // Events older than this frame are stepped over without being applied: going from frame 2
  // straight to 5 drops those of 3 and 4.
  const std::vector<ScriptEvent>& events = script_.events;
  while (next_ < events.size() && events[next_].frame < frame) ++next_;
  // failure_ is tested on each pass because apply may set it, which cuts off the rest of the
  // frame.
  while (failure_.empty() && next_ < events.size() && events[next_].frame == frame) {
    apply(events[next_], input, resolve, quitRequested);
    ++next_;
  }
}

void ScriptedInput::apply(const ScriptEvent& event, Input& input, const TapResolver& resolve,
                          bool& quitRequested) {
  switch (event.kind) {
    case ScriptEventKind::KeyDown:
      input.keyDown(event.key);
      break;
    case ScriptEventKind::KeyUp:
      input.keyUp(event.key);
      break;
    case ScriptEventKind::MouseDown:
      input.mouseDown(event.position);
      break;
    case ScriptEventKind::MouseUp:
      input.mouseUp(event.position);
      break;
    case ScriptEventKind::MouseMove:
      input.mouseMove(event.position);
      break;
    case ScriptEventKind::TouchBegin:
      input.touchBegin(event.finger, event.position);
      break;
    case ScriptEventKind::TouchMove:
      input.touchMove(event.finger, event.position);
      break;
    case ScriptEventKind::TouchStationary:
      input.touchStationary(event.finger, event.position);
      break;
    case ScriptEventKind::TouchEnd:
      input.touchEnd(event.finger, event.position);
      break;
    case ScriptEventKind::TouchCancel:
      input.touchCancel(event.finger, event.position);
      break;
    case ScriptEventKind::PadDown:
      input.padDown(event.padButton);
      break;
    case ScriptEventKind::PadUp:
      input.padUp(event.padButton);
      break;
    case ScriptEventKind::PadRemoved:
      input.releasePadButtons();
      break;
    case ScriptEventKind::Quit:
      // Only raises the caller's flag; the remaining events of this frame are still applied.
      quitRequested = true;
      break;
    case ScriptEventKind::FocusLost:
      // Presence events go to the sink and leave Input untouched here. Calling an empty
      // std::function would throw, hence the test.
      if (appEvents_) appEvents_(AppEvent::FocusLost);
      break;
    case ScriptEventKind::FocusGained:
      if (appEvents_) appEvents_(AppEvent::FocusGained);
      break;
    case ScriptEventKind::Background:
      if (appEvents_) appEvents_(AppEvent::Background);
      break;
    case ScriptEventKind::Foreground:
      if (appEvents_) appEvents_(AppEvent::Foreground);
      break;
    case ScriptEventKind::Tap:
    case ScriptEventKind::TapIfShown: {
      // Resolved when the tap is played, not when the script is parsed, so the point is where the
      // object is in this frame. Without a resolver, every name counts as not shown.
      std::optional<glm::vec2> point = resolve ? resolve(event.target) : std::nullopt;
      if (!point) {
        // tap_if_shown leaves quietly with no press and no release pending; a plain tap records
        // the failure with its line in the script.
        if (event.kind == ScriptEventKind::Tap)
          failure_ = script_.fileName + ":" + std::to_string(event.line) +
                     ": tap: no object named " + event.target + " on screen";
        break;
      }
      input.mouseDown(*point);
      // Keeps finished() false until the release is fed, even if this was the last event. A second
      // tap in the same frame replaces the point, and a single release follows there.
      pendingRelease_ = true;
      releasePoint_ = *point;
      break;
    }
  }
}

}  // namespace qm
