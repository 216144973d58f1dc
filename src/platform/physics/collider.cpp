#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace qm {

Collider::~Collider() {
  // Engine shutdown deletes objects without onDisable; the world must not keep a dead pointer.
  if (world_) world_->forget(*this);
}

void Collider::onEnable() {
  Engine* engine = Engine::currentOrNull();
  if (PhysicsWorld* world = engine ? engine->subsystem<PhysicsWorld>() : nullptr) world->add(*this);
}

void Collider::onDisable() {
  if (world_) world_->remove(*this);
}

void Collider::shapeEdited() {
  shapeEdited_ = true;
  if (world_) world_->shapeEdited();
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
