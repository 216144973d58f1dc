#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace qm {

Collider::~Collider() {
  // Engine shutdown deletes objects without onDisable; the world must not keep a dead pointer.
  if (world_) world_->forget(*this);
}

void Collider::onEnable() {
  Runtime* runtime = Runtime::currentOrNull();
  if (PhysicsWorld* world = runtime ? runtime->subsystem<PhysicsWorld>() : nullptr)
    world->add(*this);
}

void Collider::onDisable() {
  if (world_) world_->remove(*this);
}

void Collider::shapeEdited() {
  shapeEdited_ = true;
  if (world_) world_->shapeEdited();
}

void Collider::notePathMoved(glm::vec3 from, glm::vec3 to) {
  // A move that does not start where the last one ended follows a jump of the object (set by
  // other code): the path starts over, since nothing travelled the gap.
  if (!hasPath_ || from != pathTo_) pathFrom_ = from;
  pathTo_ = to;
  hasPath_ = true;
}

bool Collider::refresh() {
  // A sync checks every collider: go straight to the stamp, without the out-of-line lookup.
  std::uint64_t stamp = gameObject().transform().changeCount();
  if (stamp == builtStamp_ && !shapeEdited_) return false;
  builtStamp_ = stamp;
  shapeEdited_ = false;
  buildFootprint(footprint_);
  return true;
}

}  // namespace qm
