#pragma once
// Fair taps on a full-screen ad. While the ad shows, a touch or click that began before it
// opened or within its first kUnheededSeconds does nothing to it (a tap meant for the game is no
// ad click); any other release closes it on its close button and follows it elsewhere, and Back
// (Escape or the pad's Back) closes it at its press. A Back already held when the ad opened is no
// press. Once it has closed, every key, finger, button and pad button still held belongs to the
// ad until released: the game sees neither its press nor its release (Back's release does not
// also leave the score card), and a Back pressed again within kBackBounceSeconds of the one that
// closed the ad is that press bounced: the game sees none of it. Times are seconds on the
// unscaled clock. Allocates nothing.
#include <array>

#include "platform/ads/ad_overlay.h"
#include "platform/input/input.h"

namespace qm {

class AdInputGuard {
 public:
  static constexpr double kUnheededSeconds = 0.5;
  static constexpr double kBackBounceSeconds = 0.5;
  enum class Action { None, Close, Follow };

  // A frame in which a full-screen ad shows: what the player's `input` does to it.
  Action adFrame(const Input& input, double now, const AdRect& closeButton);
  // Whether gameFrame has anything to do (an ad just closed, or input it still owns).
  bool guarding() const;
  // A frame without a full-screen ad: hides from the game's `input` what the ad still owns.
  void gameFrame(Input& input, double now);

 private:
  void claimHeld(const Input& lastAdFrame);
  bool unheeded(int finger) const;
  void forgetUnheeded(int finger);

  void hideBouncedBack(Input& input, double now);

  bool showing_ = false;
  double openedAt_ = 0.0;
  double backBouncesUntil_ = -1.0;  // a Back closed the ad: until then Back is that press again
  Input lastAdFrame_;               // the input of the last frame the ad showed

  std::array<int, Input::kMaxTouches> unheededFingers_{};
  int unheededCount_ = 0;
  bool unheededMouse_ = false;

  std::array<bool, kKeyCount> claimedKeys_{};
  std::array<bool, kPadButtonCount> claimedPad_{};
  std::array<int, Input::kMaxTouches> claimedFingers_{};
  int claimedCount_ = 0;
  bool claimedMouse_ = false;
};

}  // namespace qm
