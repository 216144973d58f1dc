#pragma once
// A half-line in world units: where it starts and the way it points (unit length).
#include <glm/glm.hpp>

namespace qm {

struct Ray {
  glm::vec3 origin, direction;
};

}  // namespace qm
