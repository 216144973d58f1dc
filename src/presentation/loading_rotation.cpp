/*
 * Turns its object by a fixed angle per update once onBecameVisible has set canRotate, a flag no
 * method here clears.
 */
#include "presentation/loading_rotation.h"

#include "platform/core/transform.h"

namespace qm {

void LoadingRotation::describe(ClassBuilder<LoadingRotation>& c) {
  c.field("canRotate", &LoadingRotation::canRotate).setStateOnly(true);
}

void LoadingRotation::onBecameVisible() { canRotate = true; }

void LoadingRotation::update() {
  if (canRotate) transform().rotate({0.0f, 0.0f, kDegreesPerFrame}, Space::Self);
}

}  // namespace qm
