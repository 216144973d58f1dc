#pragma once
// Everything the window back end adds around the engine: the SDL window and its GL ES context,
// SDL input, the drawable size as the screen size, the focus, presenting frames. The app loop
// calls pumpEvents() at the start of each frame and present() after it.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/app/app_focus.h"
#include "platform/app/sdl_window.h"
#include "platform/input/sdl_input.h"

namespace qm {

class AudioSystem;
class Engine;
class RenderBackend;

class WindowSession {
 public:
  // Nullptr with `error` set when no window with a GL ES 3.0 context can be opened.
  static std::unique_ptr<WindowSession> open(const WindowOptions& options, std::string& error);
  ~WindowSession();

  glm::ivec2 drawableSize() const { return window_->drawableSize(); }
  // The GL ES back end on this window's context; nullptr with `error` when it cannot be made.
  std::unique_ptr<RenderBackend> createRenderBackend(std::string& error);

  // Takes the events waiting: input into the engine's Input (already begun for this frame), a
  // resize into the engine's screen size, focus changes into focus(). False once the player
  // closed the window.
  bool pumpEvents(Engine& engine);
  // Shows what was drawn. Game controllers are looked for once the first frame is shown: the
  // first picture does not wait for the device scan, and pads already plugged in arrive as
  // device-added events at the next pump.
  void present();
  AppFocus& focus() { return focus_; }
  // Holds every sound while the player is away (the window lost the focus or the app went to
  // the background) and lets it go on when they come back; `audio` must outlive the session's
  // event pumping.
  void pauseSoundWhileAway(AudioSystem& audio);

 private:
  WindowSession(std::unique_ptr<SdlWindow> window, bool wantsPads)
      : window_(std::move(window)), padsPending_(wantsPads) {}
  void refreshViewport(Engine& engine);

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlInput> input_;  // bound to the engine's Input on the first pump
  AppFocus focus_;
  bool padsPending_;  // the game controllers are still to be started after the first present
  // The sizes the engine and the input were last given, in pixels and in points.
  glm::ivec2 laidOutDrawable_{0}, laidOutPoints_{0};
};

}  // namespace qm
