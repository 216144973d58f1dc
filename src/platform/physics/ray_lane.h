#pragma once
// Rays cast again and again in one place (a ray followed along one line past what it meets, cast
// again from just inside each thing met; a fan of rays side by side) each walk the collision
// tree. A lane gathers the colliders near the whole place once; each cast in it then only tests
// those, and answers exactly as Physics::raycast would for the same ray (the same collider,
// point, distance and normal; of colliders met at the same distance, the same one). Valid while
// nothing moves, comes or goes: within one behaviour's update. Its buffer is kept from one
// gathering to the next, so steady frames allocate nothing.
#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/physics.h"

namespace qm {

class Collider;
class PhysicsWorld;

class RayLane {
 public:
  RayLane();

  // The place: the segment from `origin`, `length` world units along `direction` (unit length),
  // or an x-y box; on the running engine's physics world.
  void gather(glm::vec3 origin, glm::vec3 direction, float length);
  void gather(glm::vec2 min, glm::vec2 max);
  // The segment, out of what a wider lane holds (a lane for a fan of rays narrowed to one of
  // them): no tree query, and the casts along it test fewer colliders.
  void gather(const RayLane& wider, glm::vec3 origin, glm::vec3 direction, float length);
  // As Physics::raycast, for a ray that lies within the gathered place.
  bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
               int layerMask = Physics::kAllLayers) const;

 private:
  PhysicsWorld* world_ = nullptr;
  std::vector<Collider*> colliders_;
};

}  // namespace qm
