/*
 * Translates SDL events into calls on Input, offering each one to the gamepads first. Mouse and
 * finger positions are converted to drawable pixels with y pointing up. Each SDL finger is given a
 * small slot number for as long as it is down, and one finger at a time also acts as the primary
 * mouse button. cancelAll ends all of this state together, after which a late finger-up finds no
 * slot and is ignored.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <optional>

#include "platform/core/log.h"

namespace qm {

namespace {

// Uses keycodes, which follow the keyboard layout, so E is the key that types an e and not a fixed
// place on the board.
std::optional<Key> keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_e:
      return Key::E;
    case SDLK_t:
      return Key::T;
    case SDLK_p:
      return Key::P;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Sizes are raised to at least 1, so a window reported as 0 wide or high cannot make mousePixels
// divide by zero.
void SdlInput::setViewport(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
  drawableSize_ = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
}

// With a 1280x720 window and a 2560x1440 drawable the scale is 2, so the mouse at (100, 50)
// becomes (200, 1340). The subtraction turns SDL's top-left origin into a bottom-left one.
glm::vec2 SdlInput::mousePixels(int x, int y) const {
  glm::vec2 scale = drawableSize_ / windowSize_;
  return {static_cast<float>(x) * scale.x, drawableSize_.y - static_cast<float>(y) * scale.y};
}

// SDL gives finger positions as fractions from 0 to 1, so the window size plays no part: on a
// 1280x720 drawable (0.25, 0.25) becomes (320, 540).
glm::vec2 SdlInput::fingerPixels(float x, float y) const {
  return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y};
}

// A lifted finger's id stays in fingers_, so fingerDown_ has to be tested as well.
int SdlInput::fingerSlot(std::int64_t sdlFinger) const {
  for (int i = 0; i < Input::kMaxTouches; ++i)
    if (fingerDown_[i] && fingers_[i] == sdlFinger) return i;
  return -1;
}

void SdlInput::cancelAll() {
  for (int i = 0; i < Input::kMaxTouches; ++i) {
    if (!fingerDown_[i]) continue;
    // The touch is cancelled at the last position Input has for it, or at the origin if Input does
    // not list it.
    glm::vec2 at(0.0f);
    for (const Touch& touch : input_.touches())
      if (touch.fingerId == i) at = touch.position;
    input_.touchCancel(i, at);
    fingerDown_[i] = false;
  }
  // Covers a press made by a finger as well as one made by the real mouse.
  if (primaryFinger_ >= 0 || input_.getMouseButton(0)) input_.mouseUp(input_.mousePosition());
  primaryFinger_ = -1;
  gamepads_.releaseAll();
}

bool SdlInput::handle(const SDL_Event& event) {
  if (gamepads_.handle(event)) return true;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto key = keyOf(event.key.keysym.sym);
      if (!key) return false;
      // Auto-repeated key-downs are dropped, yet still reported as handled.
      if (event.type == SDL_KEYUP)
        input_.keyUp(*key);
      else if (!event.key.repeat)
        input_.keyDown(*key);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger already counts
      // Other mouse buttons count as handled but do nothing.
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input_.mouseDown(mousePixels(event.button.x, event.button.y));
      else
        input_.mouseUp(mousePixels(event.button.x, event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      input_.mouseMove(mousePixels(event.motion.x, event.motion.y));
      return true;
    case SDL_FINGERDOWN: {
      glm::vec2 at = fingerPixels(event.tfinger.x, event.tfinger.y);
      int slot = fingerSlot(event.tfinger.fingerId);
      if (slot < 0) {
        // Stops at the first free slot, so the lowest number is reused: with 0 and 2 down, the
        // next finger becomes 1.
        for (int i = 0; i < Input::kMaxTouches && slot < 0; ++i)
          if (!fingerDown_[i]) slot = i;
        if (slot < 0) {
          logLine("Touch ignored: more than " + std::to_string(Input::kMaxTouches) + " fingers");
          return true;
        }
        fingers_[slot] = event.tfinger.fingerId;
        fingerDown_[slot] = true;
      }
      input_.touchBegin(slot, at);
      // When the primary finger lifts while others stay down, none of them takes over; the next
      // finger to land does.
      if (primaryFinger_ < 0) {
        primaryFinger_ = slot;
        input_.mouseDown(at);
      }
      return true;
    }
    case SDL_FINGERMOTION: {
      int slot = fingerSlot(event.tfinger.fingerId);
      // Fingers beyond the limit, or already cancelled, have no slot and are ignored.
      if (slot < 0) return true;
      glm::vec2 at = fingerPixels(event.tfinger.x, event.tfinger.y);
      input_.touchMove(slot, at);
      if (slot == primaryFinger_) input_.mouseMove(at);
      return true;
    }
    case SDL_FINGERUP: {
      int slot = fingerSlot(event.tfinger.fingerId);
      if (slot < 0) return true;
      glm::vec2 at = fingerPixels(event.tfinger.x, event.tfinger.y);
      input_.touchEnd(slot, at);
      fingerDown_[slot] = false;
      if (slot == primaryFinger_) {
        primaryFinger_ = -1;
        input_.mouseUp(at);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace qm
