#pragma once
// One of the run's two action controls, jump or attack. The control never acts on the player: a
// use raises a one-shot request flag that the player consumes. Released over the button, it
// also hides the button's hint label and counts towards learning it (ControlHint); a key or a
// pad button raises the request and gives the same punch, but leaves the hint alone. The button,
// its label and its flag are the controller's scene fields, read where they stand at each call.
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "run_interface/control_hint.h"

namespace qm {

class ActionButton {
 public:
  struct Pieces {
    const Ref<GameObject>* button;
    const Ref<GameObject>* hintLabel;
    bool* request;  // raised on a use, cleared by whoever acts on it
  };

  // `hintKey` is where ControlHint counts the runs it was used in; `turnDegrees` is the step a
  // release turns the object it hit by (0: none).
  ActionButton(const Pieces& pieces, std::string_view hintKey, float turnDegrees = 0.0f)
      : pieces_(pieces), hint_(hintKey), turnDegrees_(turnDegrees) {}

  // The run starts: a learned hint no longer shows.
  void atRunStart() const { hint_.atRunStart(*pieces_.hintLabel); }
  // A press went down on the button: a request still standing is dropped.
  void pressed() const { *pieces_.request = false; }
  // A press was lifted over the button; `hit` is the object the release hit.
  void released(GameObject* hit);
  // A key or a pad button asked for the action.
  void keyed() const;

 private:
  void punch() const;

  Pieces pieces_;
  ControlHint hint_;
  float turnDegrees_;
};

}  // namespace qm
