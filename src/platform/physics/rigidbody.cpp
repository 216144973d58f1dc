/*
 * Has the physics world refresh an object's body flags when its Rigidbody goes live, stops or
 * changes its continuous setting.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace qm {

namespace {

void refreshBodies(GameObject& object) {
  Runtime* runtime = Runtime::currentOrNull();
  if (PhysicsWorld* world = runtime ? runtime->subsystem<PhysicsWorld>() : nullptr)
    world->refreshBodyFlags(object);
}

}  // namespace

void Rigidbody::onEnable() { refreshBodies(gameObject()); }
void Rigidbody::onDisable() { refreshBodies(gameObject()); }

void Rigidbody::setContinuous(bool on) {
  continuous_ = on;
  // While not live, the new value just waits for onEnable.
  if (isActiveAndEnabled()) refreshBodies(gameObject());
}

}  // namespace qm
