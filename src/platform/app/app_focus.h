#pragma once
// Whether the player is with the app: the window has the focus and the app is in the
// foreground. The window back end (and a script's focus and background events) report changes;
// systems that must react listen: sound holds while the player is away, and the engine's Input
// tells the game, which pauses a run. Main thread only. Headless runs never lose the focus
// unless a script says so.
#include <functional>
#include <vector>

#include "platform/input/input_script.h"

namespace qm {

class AudioSystem;
class Input;

class AppFocus {
 public:
  using Listener = std::function<void(bool focused)>;

  AppFocus() = default;
  AppFocus(const AppFocus&) = delete;
  AppFocus& operator=(const AppFocus&) = delete;

  // Listeners are called in the order added, once per real change of focused().
  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  // The window got or lost the focus (a browser tab shown or hidden counts as this too).
  // Repeats of the same state are dropped.
  void report(bool focused);
  // The app came to the foreground or went to the background.
  void reportForeground(bool foreground);
  // A script's focus or background event.
  void apply(AppEvent event);
  // The player is with the app: focused and in the foreground.
  bool focused() const { return windowFocused_ && foreground_; }

 private:
  void tellIfChanged(bool wasFocused);

  std::vector<Listener> listeners_;
  bool windowFocused_ = true;
  bool foreground_ = true;
};

// Holds every sound while the player is away and lets it go on when they come back; `audio`
// must outlive the reports.
void pauseSoundWhileAway(AppFocus& focus, AudioSystem& audio);
// Mirrors the focus into `input`, where the game reads it (the run pauses when the player
// leaves); `input` must outlive the reports.
void tellInputAboutAway(AppFocus& focus, Input& input);

}  // namespace qm
