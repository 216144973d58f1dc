#pragma once
// The engine's collision world: every live collider in a Box2D dynamic AABB tree, kept in step
// with the objects' transforms, the ray casts over it, and the contact pass of the frame.
// Contacts (frame step 5) are events only, delivered to both sides once per entry:
//   trigger contact: two live colliders, at least one a trigger, at least one on an object with
//                    a live CharacterController or Rigidbody, overlapping now and not last frame;
//   solid contact:   two live solid colliders, at least one on an object with a live Rigidbody.
// A continuous Rigidbody's colliders meet, in both kinds, whatever they passed on their way
// since the last pass; a character controller's meet the triggers its moves crossed.
// An object whose behaviours have not run start yet takes part from its next frame on.
// Main thread only; queries allocate nothing once the buffers have grown to the scene's size.
#include <memory>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/physics/ray.h"
#include "platform/physics/raycast_hit.h"

namespace qm {

class Collider;
class GameObject;

class PhysicsWorld final : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void contacts(Runtime& runtime) override;

  // The first live collider (triggers included) on a layer of `layerMask` (bit n for layer n)
  // that the ray enters within maxDistance world units. `ray.direction` need not be unit length.
  bool raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);

  // For rays cast again and again in one place (a ray followed on past what it meets, a fan of
  // rays side by side): the live colliders whose tree boxes come near the x-y box, into `out`,
  // gathered once. raycastAmong() over them then answers as raycast() does for any ray within
  // that box, while nothing moves, comes or goes: a tree query, and then no walk of the tree
  // per cast.
  void collidersNear(glm::vec2 min, glm::vec2 max, std::vector<Collider*>& out);
  bool raycastAmong(const std::vector<Collider*>& candidates, const Ray& ray, float maxDistance,
                    int layerMask, RaycastHit& hit);

  // Every live collider whose tree box touches the given x-y box, into a buffer the world
  // reuses: valid until the next query. Call sync() first when objects may have moved.
  const std::vector<Collider*>& collidersTouching(glm::vec2 min, glm::vec2 max);

  // Brings every live collider's outline and tree entry up to date with its transform; costs
  // next to nothing when nothing moved and no shape changed since the last time.
  void sync();
  // Called by a live collider whose shape fields changed.
  void shapeEdited();
  std::size_t colliderCount() const;

  // Kept up to date by Collider, CharacterController and Rigidbody as they go live or stop.
  void add(Collider& collider);
  void remove(Collider& collider);
  // Drops the collider without looking at its object (the object is being deleted).
  void forget(Collider& collider);
  void refreshBodyFlags(GameObject& object);

 private:
  struct State;
  void updateTree(Collider& collider, glm::vec2 displacement);
  void findOverlaps();
  // Triggers that a long step of a character controller passed through, though the outlines
  // at its start and end miss them, join this pass's contacts.
  void addCrossedTriggers(Collider& mover);
  // Likewise for a continuous body, with solid contacts too: the way from where it stood at the
  // last pass to where it stands now.
  void addSweptContacts(Collider& mover);
  // What the outline met on its way back along `travel` from where it is now, into this pass's
  // contacts: triggers, and with `solidsToo` solid colliders as well.
  void addCrossed(Collider& mover, glm::vec2 travel, bool solidsToo);
  void deliverContacts();
  std::unique_ptr<State> state_;
};

}  // namespace qm
