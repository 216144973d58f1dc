#pragma once
// Turns SDL events into the engine's Input: fingers into touches (small finger ids, pixels with
// the origin at the bottom-left of the drawable), the real mouse into the primary button and
// pointer, and the keys Space, E, T, P, Escape, with the phone's Back key read as Escape.
// The first finger down also drives the primary button, as phones report it; SDL's own mouse
// events made from touches are dropped, so a tap is one press, not two. Game controllers are
// SdlGamepads' part.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/input/input.h"
#include "platform/input/sdl_gamepads.h"

union SDL_Event;

namespace qm {

class SdlInput {
 public:
  explicit SdlInput(Input& input) : input_(input) {}

  // Window size in points and drawable size in pixels (they differ on high-DPI screens).
  void setViewport(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  // Feeds one event; true when it was an input event.
  bool handle(const SDL_Event& event);
  // Every finger down is cancelled, the primary button and every pad button let go (the app
  // lost the focus, so their ends will never arrive).
  void cancelAll();
  const SdlGamepads& gamepads() const { return gamepads_; }

 private:
  glm::vec2 mousePixels(int x, int y) const;
  glm::vec2 fingerPixels(float x, float y) const;
  int fingerSlot(std::int64_t sdlFinger) const;

  Input& input_;
  SdlGamepads gamepads_{input_};
  glm::vec2 windowSize_{1280, 720};
  glm::vec2 drawableSize_{1280, 720};
  // SDL finger ids are large and arbitrary; touches get the lowest free small id instead.
  std::array<std::int64_t, Input::kMaxTouches> fingers_{};
  std::array<bool, Input::kMaxTouches> fingerDown_{};
  int primaryFinger_ = -1;  // the finger that drives the primary button, or -1
};

}  // namespace qm
