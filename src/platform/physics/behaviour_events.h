#pragma once
// How the physics and visibility systems call behaviours: only live behaviours that have run
// start get a call, so a handler never sees a behaviour before its start step.
#include <cstddef>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace qm::detail {

// Calls `fn(behaviour)` on every live, started behaviour of the object, in component order.
// Indexes, not iterators: a handler may add components.
template <class Fn>
void forEachStartedBehaviour(GameObject& object, Fn&& fn) {
  const auto& components = object.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
    if (behaviour && behaviour->hasStarted() && behaviour->isActiveAndEnabled()) fn(*behaviour);
  }
}

// Whether a live behaviour of the object still waits for its start step (it was made this
// frame); events for such an object wait a frame so that start comes first.
inline bool awaitsStart(const GameObject& object) {
  for (const auto& component : object.components()) {
    auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
    if (behaviour && !behaviour->hasStarted() && behaviour->isActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace qm::detail
