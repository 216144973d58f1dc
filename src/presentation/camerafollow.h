#pragma once
// Keeps the camera level with its target along x, at a fixed height and depth, in the late
// frame step (after everything has moved). Works only while enabled: the run start enables it
// and the run end disables it, leaving the camera where it stood.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace qm {

class Camerafollow : public Behaviour {
  QM_CLASS(Camerafollow)
 public:
  Ref<GameObject> Target;  // what the camera follows (the player)
  // x: distance kept ahead of the target; y, z: the camera's own height and depth, world units.
  glm::vec3 Offset{0.0f};
  Ref<Transform> thisTranform;  // the camera's own transform, taken at the start step

  void start() override;
  void lateUpdate() override;

  static void describe(ClassBuilder<Camerafollow>& c);
};

}  // namespace qm
