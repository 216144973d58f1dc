/*
 * Decides frame by frame whether a press belongs to a full-screen ad or to the game. While an ad
 * shows, adFrame boils the input down to one action and sets aside the presses the ad must ignore.
 * The first gameFrame after that claims whatever was still held in the saved last ad frame, and
 * claimed input is then stripped from the game's view until it is released. Changing from one call
 * to the other is itself the signal that an ad opened or closed, tracked by showing_.
 */
#include "platform/ads/ad_input_guard.h"

namespace qm {

namespace {

bool over(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

bool backPressed(const Input& input) {
  return input.getKeyDown(Key::Escape) || input.getPadButtonDown(PadButton::Back);
}

}  // namespace

bool AdInputGuard::unheeded(int finger) const {
  for (int i = 0; i < unheededCount_; ++i)
    if (unheededFingers_[std::size_t(i)] == finger) return true;
  return false;
}

// Fills the gap with the last entry, as order does not matter: forgetting 4 in {4, 7, 9} leaves
// {9, 7}.
void AdInputGuard::forgetUnheeded(int finger) {
  for (int i = 0; i < unheededCount_; ++i)
    if (unheededFingers_[std::size_t(i)] == finger) {
      unheededFingers_[std::size_t(i)] = unheededFingers_[std::size_t(--unheededCount_)];
      return;
    }
}

AdInputGuard::Action AdInputGuard::adFrame(const Input& input, double now,
                                           const AdRect& closeButton) {
  if (!showing_) {
    showing_ = true;
    openedAt_ = now;
    unheededCount_ = 0;
    // Fingers and the button already down were meant for the game.
    for (const Touch& touch : input.touches())
      if (!over(touch.phase)) unheededFingers_[std::size_t(unheededCount_++)] = touch.fingerId;
    unheededMouse_ = input.getMouseButton(0);
  }
  // A button that came up where no frame of the ad saw its release (input made up between the
  // ad's look and the game's) no longer belongs to the game.
  if (unheededMouse_ && !input.getMouseButton(0) && !input.getMouseButtonUp(0))
    unheededMouse_ = false;
  // With the ad opened at 10.0, a press at 10.3 is ignored however late it lifts, while one at
  // 10.5 counts. The unheeded() test below keeps a finger noted on the opening frame from being
  // listed twice.
  const bool early = now - openedAt_ < kUnheededSeconds;
  for (const Touch& touch : input.touches())
    if (touch.phase == TouchPhase::Began && early && !unheeded(touch.fingerId) &&
        unheededCount_ < Input::kMaxTouches)
      unheededFingers_[std::size_t(unheededCount_++)] = touch.fingerId;
  if (input.getMouseButtonDown(0) && early) unheededMouse_ = true;

  Action action = Action::None;
  // Back skips the early test, so it closes the ad even in its first half second.
  if (backPressed(input)) {
    action = Action::Close;
    backBouncesUntil_ = now + kBackBounceSeconds;
  }
  // Close wins whatever the order of releases: a release elsewhere gives Follow only while no
  // action is set.
  auto released = [&](glm::vec2 point) {
    if (closeButton.contains(point))
      action = Action::Close;
    else if (action == Action::None)
      action = Action::Follow;
  };
  for (const Touch& touch : input.touches()) {
    if (!over(touch.phase)) continue;
    // An ignored finger is forgotten as it lifts, so a later touch with the same id is judged
    // afresh. A canceled touch never acts on the ad.
    if (unheeded(touch.fingerId))
      forgetUnheeded(touch.fingerId);
    else if (touch.phase == TouchPhase::Ended)
      released(touch.position);
  }
  if (input.getMouseButtonUp(0)) {
    if (unheededMouse_)
      unheededMouse_ = false;
    else
      released(input.mousePosition());
  }
  lastAdFrame_ = input;
  return action;
}

bool AdInputGuard::guarding() const {
  // An open bounce window counts even with nothing held, since gameFrame must run to catch the
  // second press or to end the window.
  if (showing_ || claimedMouse_ || claimedCount_ > 0 || backBouncesUntil_ >= 0.0) return true;
  for (bool claimed : claimedKeys_)
    if (claimed) return true;
  for (bool claimed : claimedPad_)
    if (claimed) return true;
  return false;
}

void AdInputGuard::claimHeld(const Input& last) {
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    Key key = static_cast<Key>(k);
    // A key released in the last ad frame is not claimed, as its release has already passed.
    claimedKeys_[k] = last.getKey(key) && !last.getKeyUp(key);
  }
  for (std::size_t b = 0; b < kPadButtonCount; ++b) {
    PadButton button = static_cast<PadButton>(b);
    claimedPad_[b] = last.getPadButton(button) && !last.getPadButtonUp(button);
  }
  claimedCount_ = 0;
  for (const Touch& touch : last.touches())
    if (!over(touch.phase)) claimedFingers_[std::size_t(claimedCount_++)] = touch.fingerId;
  claimedMouse_ = last.getMouseButton(0) && !last.getMouseButtonUp(0);
  unheededCount_ = 0;
  unheededMouse_ = false;
}

void AdInputGuard::hideBouncedBack(Input& input, double now) {
  if (backBouncesUntil_ < 0.0) return;
  // For an ad closed by Back at 20.0, a press at 20.4 is claimed and one at 20.5 reaches the game.
  if (now >= backBouncesUntil_) {
    backBouncesUntil_ = -1.0;
    return;
  }
  // Claimed as a key held over the ad's close is: the game sees neither its press nor release.
  if (input.getKeyDown(Key::Escape)) claimedKeys_[static_cast<std::size_t>(Key::Escape)] = true;
  if (input.getPadButtonDown(PadButton::Back))
    claimedPad_[static_cast<std::size_t>(PadButton::Back)] = true;
}

void AdInputGuard::gameFrame(Input& input, double now) {
  if (showing_) {
    showing_ = false;
    claimHeld(lastAdFrame_);
  }
  // Must follow claimHeld, which overwrites the key and pad claims, and precede the loops below,
  // which hide a new claim in this same frame.
  hideBouncedBack(input, now);
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    if (!claimedKeys_[k]) continue;
    Key key = static_cast<Key>(k);
    // The claim ends here, but the key is still forgotten below, so the game misses the release
    // too.
    if (input.getKeyUp(key) || !input.getKey(key)) claimedKeys_[k] = false;
    input.forgetKey(key);
  }
  for (std::size_t b = 0; b < kPadButtonCount; ++b) {
    if (!claimedPad_[b]) continue;
    PadButton button = static_cast<PadButton>(b);
    if (input.getPadButtonUp(button) || !input.getPadButton(button)) claimedPad_[b] = false;
    input.forgetPadButton(button);
  }
  // Compacts the surviving claims in place; kept never passes i, so no unread entry is
  // overwritten.
  int kept = 0;
  for (int i = 0; i < claimedCount_; ++i) {
    int finger = claimedFingers_[std::size_t(i)];
    const Touch* found = nullptr;
    for (const Touch& touch : input.touches())
      if (touch.fingerId == finger) found = &touch;
    // A finger that lifted, or went down afresh, is no longer the ad's after this frame.
    if (!found || found->phase == TouchPhase::Began) continue;
    // Read before forgetTouch, because found points into the touches that call changes.
    bool lifted = over(found->phase);
    input.forgetTouch(finger);
    if (!lifted) claimedFingers_[std::size_t(kept++)] = finger;
  }
  claimedCount_ = kept;
  if (claimedMouse_) {
    if (input.getMouseButtonUp(0) || !input.getMouseButton(0)) claimedMouse_ = false;
    input.forgetMouseButton();
  }
}

}  // namespace qm
