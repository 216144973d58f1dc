#include "platform/physics/physics.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace qm {

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask) {
  return raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  PhysicsWorld* world = Engine::current().subsystem<PhysicsWorld>();
  if (!world) {
    hit = RaycastHit{};
    return false;
  }
  return world->raycast(ray, maxDistance, layerMask, hit);
}

bool Physics::pick(const Camera& camera, glm::vec2 screenPoint, RaycastHit& hit) {
  return raycast(camera.screenPointToRay(screenPoint), hit, kInfinity, camera.cullingMask());
}

}  // namespace qm
