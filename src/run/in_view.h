#pragma once
// Whether a camera drew any renderer of the object or of its children at the last visibility
// step. An object with no renderer is never in view.
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace qm {

inline bool isInView(const GameObject& object) {
  if (const auto* renderer = object.getComponent<Renderer>(); renderer && renderer->isVisible())
    return true;
  for (const Transform* child : object.transform().children())
    if (isInView(child->gameObject())) return true;
  return false;
}

}  // namespace qm
