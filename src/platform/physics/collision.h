#pragma once
// What onCollisionEnter receives: the other side of a solid contact. The references are valid
// for the duration of the call only.
namespace qm {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Collider& collider;      // the other collider
  GameObject& gameObject;  // its object
  Transform& transform;    // its object's transform
  Rigidbody* rigidbody;    // the other object's Rigidbody, or null
};

}  // namespace qm
