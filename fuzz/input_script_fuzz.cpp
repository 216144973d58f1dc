// Fuzzes input scripts: each input is the text of a script file. The parser must give either a
// script or one error naming the file and line; a script must hold its events in frame order, and
// playing it into an Input must keep to Input's own rules (bounded touches, sane positions). A tap
// on a name that resolves to nothing fails the script at its line, and nothing is fed after it.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/input/input_script.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void play(const qm::InputScript& script) {
  qm::Input input;
  qm::ScriptedInput player(script);
  // Taps resolve to a fixed point, except for names starting with "gone" (no such object).
  qm::TapResolver resolve = [](const std::string& name) -> std::optional<glm::vec2> {
    if (name.rfind("gone", 0) == 0) return std::nullopt;
    return glm::vec2(12.0f, 34.0f);
  };
  bool quit = false;
  long long previous = -1;
  constexpr long long kLast = std::numeric_limits<long long>::max();
  // Only the frames that hold events, and the one after each (a tap's release), are fed: frame
  // numbers may be huge.
  for (const qm::ScriptEvent& event : script.events) {
    for (long long frame : {event.frame, event.frame == kLast ? kLast : event.frame + 1}) {
      if (frame <= previous) continue;
      input.beginFrame();
      player.feed(frame, input, resolve, quit);
      previous = frame;
      check(input.touchCount() >= 0 && input.touchCount() <= qm::Input::kMaxTouches);
      for (const qm::Touch& touch : input.touches()) (void)touch.position;
      if (!player.failure().empty()) {
        check(player.failure().rfind("fuzz.txt:", 0) == 0);
        check(player.failure().find(": tap: no object named gone") != std::string::npos);
        return;
      }
    }
  }
  if (previous == kLast) return;  // a tap in the very last frame can never be released
  input.beginFrame();
  player.feed(previous + 1, input, resolve, quit);
  check(player.finished());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qm::InputScriptResult result = qm::parseInputScript(text, "fuzz.txt");
  check(result.script.has_value() == result.error.empty());
  if (!result.script) {
    check(result.error.rfind("fuzz.txt:", 0) == 0);
    return 0;
  }
  const auto& events = result.script->events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    check(events[i].frame >= 0);
    check(events[i].line >= 1);
    if (i > 0) check(events[i - 1].frame <= events[i].frame);
    if (i > 0 && events[i - 1].frame == events[i].frame) check(events[i - 1].line < events[i].line);
  }
  play(*result.script);
  return 0;
}
