/*
 * Merges several SDL controllers into the one pad that Input knows. SDL's device and button events
 * are sorted to handlers that keep a slot for each pad, keyed by instance id, with its own set of
 * held buttons. A new press is passed on from whichever pad makes it, but a release only once no
 * slot holds that button. An opened controller belongs to its slot and is closed on removal or in
 * the destructor.
 */
#include "platform/input/sdl_gamepads.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/core/log.h"

namespace qm {

namespace {

// PadButton follows SDL's numbering; anything newer than it knows is ignored.
bool knownButton(std::uint8_t sdlButton) { return sdlButton < kPadButtonCount; }

// SDL may have no name for a controller, so log lines fall back to a general one.
std::string padName(SDL_GameController* controller) {
  const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
  return name ? name : "a game controller";
}

}  // namespace

SdlGamepads::~SdlGamepads() {
  for (Pad& pad : pads_)
    if (pad.controller) SDL_GameControllerClose(pad.controller);
}

bool SdlGamepads::startSubsystem() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
  logLine(std::string("input: no game controllers: ") + SDL_GetError());
  return false;
}

bool SdlGamepads::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      added(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      removed(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

void SdlGamepads::added(int deviceIndex) {
  // For an added device `which` is the device index, not yet an instance id.
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    logLine(std::string("input: cannot open a game controller: ") + SDL_GetError());
    return;
  }
  // Later button and removal events carry this instance id, so the slot is keyed by it and not by
  // the device index.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Pad* known = padWithId(id)) {
    // Announced twice, or its buttons came before its announcement: one open is kept.
    if (known->controller)
      SDL_GameControllerClose(controller);
    else
      known->controller = controller;
    return;
  }
  Pad* slot = freeSlot();
  if (!slot) {
    logLine("input: more than " + std::to_string(kMaxPads) + " game controllers; " +
            padName(controller) + " ignored");
    SDL_GameControllerClose(controller);
    return;
  }
  *slot = Pad{id, controller, {}};
  logLine("input: " + padName(controller) + " plugged in");
}

void SdlGamepads::removed(SDL_JoystickID id) {
  Pad* pad = padWithId(id);
  if (!pad) return;
  // Copied out because the slot is cleared before the loop; otherwise heldByAnyPad would still
  // count the pad that has gone.
  std::bitset<kPadButtonCount> held = pad->held;
  if (pad->controller) {
    logLine("input: " + padName(pad->controller) + " unplugged");
    SDL_GameControllerClose(pad->controller);
  }
  *pad = Pad{};
  // Its buttons come up unless another pad still holds them.
  for (std::size_t b = 0; b < kPadButtonCount; ++b)
    if (held[b] && !heldByAnyPad(b)) input_.padUp(static_cast<PadButton>(b));
}

void SdlGamepads::button(SDL_JoystickID id, std::uint8_t sdlButton, bool down) {
  if (!knownButton(sdlButton)) return;
  Pad* pad = padWithId(id);
  // An unknown pad gets a slot without a controller, which added can fill in later. With all slots
  // taken the event is dropped.
  if (!pad) {
    pad = freeSlot();
    if (!pad) return;
    *pad = Pad{id, nullptr, {}};
  }
  const std::size_t b = sdlButton;
  // Only changes go on, so an up that arrives after releaseAll has cleared the bit is ignored.
  if (pad->held[b] == down) return;
  // Updated before heldByAnyPad is asked. If two pads hold A, the first up sends nothing and the
  // second sends padUp.
  pad->held[b] = down;
  if (down)
    input_.padDown(static_cast<PadButton>(b));
  else if (!heldByAnyPad(b))
    input_.padUp(static_cast<PadButton>(b));
}

// Clears only the held bits; the slots and their open controllers stay in use.
void SdlGamepads::releaseAll() {
  for (Pad& pad : pads_) pad.held.reset();
  input_.releasePadButtons();
}

// Slots made by button events alone have no controller and are not counted.
int SdlGamepads::connectedCount() const {
  int count = 0;
  for (const Pad& pad : pads_) count += pad.controller ? 1 : 0;
  return count;
}

// The test for id >= 0 keeps a negative id from matching a free slot, whose id is -1.
SdlGamepads::Pad* SdlGamepads::padWithId(SDL_JoystickID id) {
  for (Pad& pad : pads_)
    if (pad.id == id && id >= 0) return &pad;
  return nullptr;
}

SdlGamepads::Pad* SdlGamepads::freeSlot() {
  for (Pad& pad : pads_)
    if (pad.id < 0) return &pad;
  return nullptr;
}

bool SdlGamepads::heldByAnyPad(std::size_t button) const {
  for (const Pad& pad : pads_)
    if (pad.held[button]) return true;
  return false;
}

}  // namespace qm
