#include "platform/physics/ray_lane.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace qm {

namespace {
// For each world unit of the numbers in a narrowed segment: ten times a ray's own quick test's.
constexpr float kNarrowSlack = 1e-3f;
}  // namespace

RayLane::RayLane() { colliders_.reserve(256); }

void RayLane::gather(glm::vec3 origin, glm::vec3 direction, float length) {
  glm::vec2 from(origin), to = from + glm::vec2(direction) * length;
  gather(glm::min(from, to), glm::max(from, to));
}

void RayLane::gather(glm::vec2 min, glm::vec2 max) {
  world_ = Runtime::current().subsystem<PhysicsWorld>();
  colliders_.clear();
  if (world_) world_->collidersNear(min, max, colliders_);
}

void RayLane::gather(const RayLane& wider, glm::vec3 origin, glm::vec3 direction, float length) {
  world_ = wider.world_;
  colliders_.clear();
  glm::vec2 from(origin), to = from + glm::vec2(direction) * length;
  // Generous slack: a collider left out here could never be met, however the casts along the
  // segment round.
  glm::vec2 slack(kNarrowSlack * (1.0f + std::abs(from.x) + std::abs(from.y) + length));
  glm::vec2 lo = glm::min(from, to) - slack, hi = glm::max(from, to) + slack;
  for (Collider* collider : wider.colliders_) {
    const Footprint& f = collider->footprint();
    if (f.boundsMin.x <= hi.x && lo.x <= f.boundsMax.x && f.boundsMin.y <= hi.y &&
        lo.y <= f.boundsMax.y)
      colliders_.push_back(collider);
  }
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
