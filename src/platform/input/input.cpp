#include "platform/input/input.h"

#include <cassert>
#include <string>

#include "platform/core/log.h"

namespace qm {

namespace {

bool isOver(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

const Touch& Input::getTouch(int index) const {
  assert(index >= 0 && index < count_ && "getTouch: index out of range");
  return touches_[std::size_t(index)];
}

bool Input::getKey(Key key) const {
  const KeyState& state = keys_[index(key)];
  return state.held || state.down;
}

void Input::swallowFrame() {
  mouseDown_ = false;
  mouseUp_ = false;
  for (KeyState& key : keys_) {
    key.down = false;
    key.up = false;
  }
  for (int i = 0; i < count_; ++i) {
    Touch& touch = touches_[std::size_t(i)];
    if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended) {
      touch.phase = TouchPhase::Canceled;
      pendingEnds_[std::size_t(i)] = PendingEnd::None;
    }
  }
  for (KeyState& button : pad_) {
    button.down = false;
    button.up = false;
  }
}

bool Input::getPadButton(PadButton button) const {
  const KeyState& state = pad_[index(button)];
  return state.held || state.down;
}

void Input::forgetTouch(int finger) {
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    if (touches_[std::size_t(i)].fingerId == finger) continue;
    touches_[std::size_t(kept)] = touches_[std::size_t(i)];
    pendingEnds_[std::size_t(kept)] = pendingEnds_[std::size_t(i)];
    ++kept;
  }
  count_ = kept;
}

void Input::beginFrame() {
  awayAtFrameStart_ = away_;
  mouseDown_ = false;
  mouseUp_ = false;
  for (KeyState& key : keys_) {
    key.down = false;
    key.up = false;
  }
  for (KeyState& button : pad_) {
    button.down = false;
    button.up = false;
  }

  // Compacting in place keeps the order fingers went down in and needs no second buffer.
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    Touch touch = touches_[std::size_t(i)];
    const PendingEnd pending = pendingEnds_[std::size_t(i)];
    if (isOver(touch.phase)) continue;
    touch.deltaPosition = glm::vec2(0.0f);
    switch (pending) {
      case PendingEnd::None:
        touch.phase = TouchPhase::Stationary;
        break;
      case PendingEnd::Ended:
        touch.phase = TouchPhase::Ended;
        break;
      case PendingEnd::Canceled:
        touch.phase = TouchPhase::Canceled;
        break;
    }
    touches_[std::size_t(kept)] = touch;
    pendingEnds_[std::size_t(kept)] = PendingEnd::None;
    ++kept;
  }
  count_ = kept;
}

void Input::press(KeyState& state) {
  if (state.held) return;
  state.held = true;
  state.down = true;
}

void Input::release(KeyState& state) {
  if (!state.held) return;
  state.held = false;
  state.up = true;
}

void Input::keyDown(Key key) { press(keys_[index(key)]); }

void Input::keyUp(Key key) { release(keys_[index(key)]); }

void Input::padDown(PadButton button) { press(pad_[index(button)]); }

void Input::padUp(PadButton button) { release(pad_[index(button)]); }

void Input::releasePadButtons() {
  for (KeyState& button : pad_) release(button);
}

void Input::mouseDown(glm::vec2 position) {
  mousePosition_ = position;
  if (mouseHeld_) return;
  mouseHeld_ = true;
  mouseDown_ = true;
}

void Input::mouseUp(glm::vec2 position) {
  mousePosition_ = position;
  if (!mouseHeld_) return;
  mouseHeld_ = false;
  mouseUp_ = true;
}

void Input::mouseMove(glm::vec2 position) { mousePosition_ = position; }

Touch* Input::liveTouch(int finger) {
  // From the back: a finger that ended and went down again in one frame has two entries, and
  // only the newer one still moves.
  for (int i = count_ - 1; i >= 0; --i) {
    Touch& touch = touches_[std::size_t(i)];
    if (touch.fingerId == finger && !isOver(touch.phase) &&
        pendingEnds_[std::size_t(i)] == PendingEnd::None) {
      return &touch;
    }
  }
  return nullptr;
}

void Input::moveTouch(Touch& touch, glm::vec2 position) {
  touch.deltaPosition += position - touch.position;
  touch.position = position;
}

void Input::touchBegin(int finger, glm::vec2 position) {
  if (Touch* touch = liveTouch(finger)) {
    // The back end missed this finger's end; start it over rather than keep a stale touch.
    *touch = Touch{finger, position, glm::vec2(0.0f), TouchPhase::Began};
    return;
  }
  if (count_ == kMaxTouches) {
    logLine("input: more than " + std::to_string(kMaxTouches) + " fingers down; finger " +
            std::to_string(finger) + " ignored");
    return;
  }
  touches_[std::size_t(count_)] = Touch{finger, position, glm::vec2(0.0f), TouchPhase::Began};
  pendingEnds_[std::size_t(count_)] = PendingEnd::None;
  ++count_;
}

void Input::touchMove(int finger, glm::vec2 position) {
  Touch* touch = liveTouch(finger);
  if (!touch) return;
  moveTouch(*touch, position);
  // A touch keeps Began for its first frame, however it moved, so that its press is seen.
  if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
}

void Input::touchStationary(int finger, glm::vec2 position) {
  Touch* touch = liveTouch(finger);
  if (!touch) return;
  moveTouch(*touch, position);
  // Began and Moved are stronger news for this frame than "it did not move".
}

void Input::touchEnd(int finger, glm::vec2 position) {
  finishTouch(finger, position, TouchPhase::Ended);
}

void Input::touchCancel(int finger, glm::vec2 position) {
  finishTouch(finger, position, TouchPhase::Canceled);
}

void Input::finishTouch(int finger, glm::vec2 position, TouchPhase phase) {
  Touch* touch = liveTouch(finger);
  if (!touch) return;
  moveTouch(*touch, position);
  if (touch->phase == TouchPhase::Began) {
    // One touch shows one phase per frame; turning Began into Ended now would hide the press.
    pendingEnds_[std::size_t(touch - touches_.data())] =
        phase == TouchPhase::Ended ? PendingEnd::Ended : PendingEnd::Canceled;
    return;
  }
  touch->phase = phase;
}

}  // namespace qm
