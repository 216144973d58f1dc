#include "platform/physics/rigidbody.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace qm {

namespace {

void refreshBodies(GameObject& object) {
  Engine* engine = Engine::currentOrNull();
  if (PhysicsWorld* world = engine ? engine->subsystem<PhysicsWorld>() : nullptr)
    world->refreshBodyFlags(object);
}

}  // namespace

void Rigidbody::onEnable() { refreshBodies(gameObject()); }
void Rigidbody::onDisable() { refreshBodies(gameObject()); }

void Rigidbody::setContinuous(bool on) {
  continuous_ = on;
  if (isActiveAndEnabled()) refreshBodies(gameObject());
}

}  // namespace qm
