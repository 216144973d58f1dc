/*
 * Passes static ray casts on to the running engine's physics world, which brings outlines up to
 * date before searching.
 */
#include "platform/physics/physics.h"

#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace qm {

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask) {
  return raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  PhysicsWorld* world = Runtime::current().subsystem<PhysicsWorld>();
  if (!world) {
    // The world's cast clears the hit itself; with no world, a reused one would keep its old
    // collider.
    hit = RaycastHit{};
    return false;
  }
  return world->raycast(ray, maxDistance, layerMask, hit);
}

}  // namespace qm
