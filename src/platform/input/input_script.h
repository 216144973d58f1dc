#pragma once
// Scripted input: a text file of timed events that drives the game like a player would, in
// window and headless runs alike. One event per line, "FRAME EVENT ARGS...", frames counted from
// 0; '#' starts a comment; blank lines are skipped. Events:
//   key_down KEY / key_up KEY      KEY is Space, E, T, P, Escape, Up, Down, Left, Right or Enter
//   mouse_down X Y / mouse_up X Y / mouse_move X Y    pixels, origin bottom-left
//   touch_begin ID X Y / touch_move / touch_stationary / touch_end / touch_cancel (same args)
//   tap NAME      press the primary button on the named object, release it the next frame
//   tap_if_shown NAME   the same when the object is on screen, and nothing when it is not: for
//                       a windowed run, whose frames take real time, tapping until it shows
//   focus_lost / focus_gained    the window loses or gets the focus
//   background / foreground      the app goes to the background or comes back
//   pad_down BUTTON / pad_up BUTTON   a game-controller button by SDL's name (a, b, x, y, start,
//                                     back, dpup or dpad_up, ...; see pad_button_names.h)
//   pad_removed   the pad is unplugged: every pad button still held comes up
//   quit
// The NAME of a tap is the rest of the line, trimmed, so names with spaces work. A script may
// hold at most kMaxInputScriptBytes.
#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace qm {

enum class ScriptEventKind {
  KeyDown,
  KeyUp,
  MouseDown,
  MouseUp,
  MouseMove,
  TouchBegin,
  TouchMove,
  TouchStationary,
  TouchEnd,
  TouchCancel,
  PadDown,
  PadUp,
  PadRemoved,
  Tap,
  TapIfShown,
  Quit,
  FocusLost,
  FocusGained,
  Background,
  Foreground,
};

// What the app around the game is told by a script: the player leaving and coming back.
enum class AppEvent { FocusLost, FocusGained, Background, Foreground };
using AppEventSink = std::function<void(AppEvent)>;

// Fields that an event kind does not use keep their defaults.
struct ScriptEvent {
  long long frame = 0;
  ScriptEventKind kind = ScriptEventKind::Quit;
  Key key = Key::Space;
  PadButton padButton = PadButton::A;
  glm::vec2 position{0.0f};  // pixels
  int finger = 0;
  std::string target;  // tap: the object's name
  int line = 0;        // 1-based line in the file, for messages
};

// Events sorted by frame; events of one frame keep the order of the file.
struct InputScript {
  std::vector<ScriptEvent> events;
  std::string fileName;  // names the script in messages
};

// Far more than the longest session a script drives (some 30 bytes an event); a file larger than
// this, or one that never ends (a device), is refused rather than read into memory.
inline constexpr std::size_t kMaxInputScriptBytes = 16 * 1024 * 1024;

// Exactly one is meaningful: `script`, or `error` reading "FILE:LINE: message" (for a file that
// cannot be read, "FILE: message").
struct InputScriptResult {
  std::optional<InputScript> script;
  std::string error;
};

// `fileName` only names the source in messages.
InputScriptResult parseInputScript(std::string_view text, std::string_view fileName);
InputScriptResult loadInputScript(const std::string& path);

// Screen point (pixels) of the object with this name, or nothing when no such object is shown.
using TapResolver = std::function<std::optional<glm::vec2>(const std::string& name)>;

// Plays a script into an Input, frame by frame. Owns its copy of the script.
class ScriptedInput {
 public:
  explicit ScriptedInput(InputScript script);

  // Feeds the events of `frame` into `input` (call after input.beginFrame()). Frames must not go
  // backwards; the events of frames skipped over are dropped. A tap's release from the previous
  // call comes first. Sets quitRequested on a quit event and never clears it. A tap whose name
  // resolves to nothing (tap_if_shown aside) fails the script (failure()): a run driven by it
  // checks nothing more, so the rest of that frame's events and every later one are dropped. Costs
  // O(this frame's events).
  void feed(long long frame, Input& input, const TapResolver& resolve, bool& quitRequested);

  // Where focus and background events go (the app's focus tracking); without a sink they are
  // dropped.
  void setAppEventSink(AppEventSink sink) { appEvents_ = std::move(sink); }

  // True once every event was fed and no tap is waiting for its release.
  bool finished() const { return next_ == script_.events.size() && !pendingRelease_; }

  // Empty while the script runs as written; else "FILE:LINE: message" of the event that failed.
  const std::string& failure() const { return failure_; }

 private:
  void apply(const ScriptEvent& event, Input& input, const TapResolver& resolve,
             bool& quitRequested);

  InputScript script_;
  AppEventSink appEvents_;
  std::size_t next_ = 0;
  long long lastFrame_ = -1;
  bool pendingRelease_ = false;
  glm::vec2 releasePoint_{0.0f};
  std::string failure_;
};

}  // namespace qm
