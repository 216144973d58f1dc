/*
 * Raises the request flag through a pointer before any visual feedback, so an empty button or
 * label reference never costs the player the action.
 */
#include "run_interface/action_button.h"

#include <glm/glm.hpp>

#include "platform/tween/tween.h"

namespace qm {

namespace {

constexpr glm::vec3 kButtonPunch{0.5f, 0.5f, 0.5f};
constexpr float kButtonPunchSeconds = 0.5f;

}  // namespace

void ActionButton::released(GameObject* hit) {
  *pieces_.request = true;
  punch();
  // Turns add up from release to release: with a step of 90, two releases leave the object half a
  // turn round.
  if (turnDegrees_ != 0.0f && hit) hit->transform().rotate({0.0f, 0.0f, turnDegrees_}, Space::Self);
  const Ref<GameObject>& label = *pieces_.hintLabel;
  if (label && label->activeSelf()) label->setActive(false);
  hint_.used();
}

void ActionButton::keyed() const {
  *pieces_.request = true;
  punch();
}

void ActionButton::punch() const {
  // The reference may be empty, but the pointer to it must not be null.
  if (const Ref<GameObject>& button = *pieces_.button)
    Tween::punchScale(*button, kButtonPunch, {.duration = kButtonPunchSeconds});
}

}  // namespace qm
