// InGameUIController's game-controller part (declared with the class).
#include <string>

#include "platform/engine/engine.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm {

namespace {

GameObject* objectOf(const Ref<Renderer>& face) { return face ? &face->gameObject() : nullptr; }

}  // namespace

void InGameUIController::readGamepad(const Input& in) {
  const bool playing = pauseButton && pauseButton->activeInHierarchy();
  if (playing && in.getPadButtonDown(PadButton::A)) jump_.keyed();
  if (playing && (in.getPadButtonDown(PadButton::X) || in.getPadButtonDown(PadButton::B)))
    attack_.keyed();

  // Start is a tap on whichever of the two is shown: pressed when it goes down, released over
  // the same button when it comes up, so the click, the faces and the action are the taps'.
  if (in.getPadButtonDown(PadButton::Start) && InGameUICam) {
    GameObject* target = nullptr;
    if (playing)
      target = objectOf(pauseBtnRender);
    else if (resumeMenu && resumeMenu->activeInHierarchy())
      target = objectOf(resumeBtnRender);
    padStartTarget_ = target;
    if (target) {
      glm::vec3 at = InGameUICam->worldToScreenPoint(target->transform().position());
      KeyDownState({at.x, at.y});
    }
  }
  if (in.getPadButtonUp(PadButton::Start)) {
    if (GameObject* target = padStartTarget_.get(); target && InGameUICam) {
      glm::vec3 at = InGameUICam->worldToScreenPoint(target->transform().position());
      Originaltextures();
      KeyUpState({at.x, at.y});
    }
    padStartTarget_ = nullptr;
  }

  if (in.getPadButtonUp(PadButton::Back)) leaveByBack();
}

}  // namespace qm
