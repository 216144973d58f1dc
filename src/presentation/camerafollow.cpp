#include "presentation/camerafollow.h"

#include "platform/core/game_object.h"

namespace qm {

void Camerafollow::describe(ClassBuilder<Camerafollow>& c) {
  c.field("Target", &Camerafollow::Target).setRequired(true);
  c.field("Offset", &Camerafollow::Offset);
  c.field("thisTranform", &Camerafollow::thisTranform);
}

void Camerafollow::start() { thisTranform = &transform(); }

void Camerafollow::lateUpdate() {
  if (!Target || !thisTranform) return;
  // The height stays put: the view does not bob with every jump, and a falling player leaves it.
  float x = Target->transform().position().x + Offset.x;
  thisTranform->setPosition({x, Offset.y, Offset.z});
}

}  // namespace qm
