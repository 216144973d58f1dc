#pragma once
// The first thing a ray cast met. `collider` is null when nothing was hit; the pointer is valid
// until the end of the frame (removals happen then).
#include <glm/glm.hpp>

namespace qm {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};   // where the ray entered the collider, world units
  float distance = 0.0f;   // from the ray's origin, world units
  glm::vec3 normal{0.0f};  // of the face entered
};

}  // namespace qm
