#pragma once
// The base of every collider: an outline in the x-y plane taken from the object's world
// transform, an enabled switch (the component's own) and a trigger flag. A collider takes part in
// contacts, controller moves and ray casts only while it is live (enabled on an active object);
// it joins the physics world when it goes live and leaves it when it stops.
// Scene field shared by every collider: "isTrigger".
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/physics/footprint.h"

namespace qm {

class PhysicsWorld;

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports contacts but never blocks a character controller. The switch takes effect
  // at once, also for a move in the same frame.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on) { trigger_ = on; }

  // The outline as of the last physics query or contact pass (queries refresh it first).
  const Footprint& footprint() const { return footprint_; }

  void onEnable() override;
  void onDisable() override;

 protected:
  Collider() = default;

  template <class C>
  static void describeCollider(ClassBuilder<C>& c) {
    c.field("isTrigger", static_cast<bool C::*>(&Collider::trigger_));
  }

  // Builds the outline from the world transform and the shape's own fields.
  virtual void buildFootprint(Footprint& out) = 0;
  // Shapes call this when a field of theirs that the outline depends on changes: the outline is
  // built again before the next query.
  void shapeEdited();
  // A character controller's move reports where it went (world positions of its object), so
  // that the next contact pass can meet the triggers a long frame's step crossed.
  void notePathMoved(glm::vec3 from, glm::vec3 to);

  // The world this collider is registered with while it is live, else null.
  PhysicsWorld* physicsWorld() const { return world_; }

 private:
  friend class PhysicsWorld;
  // Rebuilds the outline when the transform or the shape moved; true when it did.
  bool refresh();

  bool trigger_ = false;
  bool shapeEdited_ = true;
  Footprint footprint_;
  std::uint64_t builtStamp_ = ~std::uint64_t{0};
  // Kept by the physics world while this collider is registered.
  PhysicsWorld* world_ = nullptr;
  int treeId_ = -1;
  int slot_ = -1;
  bool hasRigidbody_ = false;
  bool hasController_ = false;
  glm::vec2 fatMin_{0.0f};  // the box the tree holds for it, a little larger than the outline
  glm::vec2 fatMax_{0.0f};
  // The moves since the last contact pass: from where the first began to where the last ended.
  glm::vec3 pathFrom_{0.0f};
  glm::vec3 pathTo_{0.0f};
  bool hasPath_ = false;
  // On a continuous body: where the object stood at the last contact pass, or where it went
  // live since.
  bool sweeps_ = false;
  glm::vec3 sweepFrom_{0.0f};
};

}  // namespace qm
