#pragma once
// Game controllers through SDL's game-controller API: a pad plugged in (or there at start) is
// opened, its buttons feed the engine's Input, and a pad unplugged lets go of whatever it held.
// Every pad counts as the same one: a button reads held while any pad holds it. Buttons of a pad
// that never announced itself are taken too (SDL only reports pads it opened). Main thread.
#include <SDL2/SDL_events.h>

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/input/input.h"

struct _SDL_GameController;

namespace qm {

class SdlGamepads {
 public:
  static constexpr int kMaxPads = 8;

  explicit SdlGamepads(Input& input) : input_(input) {}
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Starts SDL's game-controller subsystem (pads present now arrive as device-added events).
  // False, logged, when SDL refuses; the game then goes on without pads.
  static bool startSubsystem();

  // Feeds one event; true when it was a game-controller event.
  bool handle(const SDL_Event& event);
  // Every held pad button comes up (the releases will not arrive while the app is away).
  void releaseAll();
  int connectedCount() const;

 private:
  struct Pad {
    SDL_JoystickID id = -1;                     // SDL's instance id; -1: a free slot
    _SDL_GameController* controller = nullptr;  // null when SDL could not open it
    std::bitset<kPadButtonCount> held;
  };

  void added(int deviceIndex);
  void removed(SDL_JoystickID id);
  void button(SDL_JoystickID id, std::uint8_t sdlButton, bool down);
  Pad* padWithId(SDL_JoystickID id);
  Pad* freeSlot();
  bool heldByAnyPad(std::size_t button) const;

  Input& input_;
  std::array<Pad, kMaxPads> pads_{};
};

}  // namespace qm
