#include "platform/physics/ray_lane.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace qm {

RayLane::RayLane() { colliders_.reserve(256); }

void RayLane::gather(glm::vec3 origin, glm::vec3 direction, float length) {
  glm::vec2 from(origin), to = from + glm::vec2(direction) * length;
  gather(glm::min(from, to), glm::max(from, to));
}

void RayLane::gather(glm::vec2 min, glm::vec2 max) {
  world_ = Engine::current().subsystem<PhysicsWorld>();
  colliders_.clear();
  if (world_) world_->collidersNear(min, max, colliders_);
}

bool RayLane::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask) const {
  if (!world_) {
    hit = RaycastHit{};
    return false;
  }
  return world_->raycastAmong(colliders_, Ray{origin, direction}, maxDistance, layerMask, hit);
}

}  // namespace qm
