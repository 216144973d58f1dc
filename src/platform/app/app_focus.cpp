/*
 * Folds two flags, window focus and foreground, into one state and calls the listeners when that
 * state flips. Each report reads the state, sets its own flag, then compares. Sound and input hook
 * in as listeners.
 */
#include "platform/app/app_focus.h"

#include "platform/audio/audio_system.h"
#include "platform/input/input.h"

namespace qm {

void AppFocus::report(bool focused) {
  // Window managers send focus events in bursts (lost, gained, lost); only changes matter.
  const bool was = this->focused();
  windowFocused_ = focused;
  // In the background, a focus gain sets the flag but leaves focused() false, so listeners hear
  // nothing until the foreground returns.
  tellIfChanged(was);
}

void AppFocus::reportForeground(bool foreground) {
  const bool was = focused();
  foreground_ = foreground;
  tellIfChanged(was);
}

void AppFocus::apply(AppEvent event) {
  switch (event) {
    case AppEvent::FocusLost:
      return report(false);
    case AppEvent::FocusGained:
      return report(true);
    case AppEvent::Background:
      return reportForeground(false);
    case AppEvent::Foreground:
      return reportForeground(true);
  }
}

void AppFocus::tellIfChanged(bool wasFocused) {
  const bool now = focused();
  if (now == wasFocused) return;
  // Runs inside the report; a listener must not add another, as that could reallocate the vector
  // being walked.
  for (const Listener& listener : listeners_) listener(now);
}

void pauseSoundWhileAway(AppFocus& focus, AudioSystem& audio) {
  focus.addListener([&audio](bool focused) {
    if (focused)
      audio.resumeAll();
    else
      audio.pauseAll();
  });
}

void tellInputAboutAway(AppFocus& focus, Input& input) {
  focus.addListener([&input](bool focused) { input.setAppAway(!focused); });
}

}  // namespace qm
