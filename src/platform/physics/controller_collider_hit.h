#pragma once
// What onControllerColliderHit receives: one surface that a CharacterController::move met.
// Points and directions are world units; the references are valid for the call only.
#include <glm/glm.hpp>

namespace qm {

class CharacterController;
class Collider;
class GameObject;

struct ControllerColliderHit {
  Collider& collider;       // the collider that was hit
  GameObject& gameObject;   // its object
  glm::vec3 point;          // on the hit surface
  glm::vec3 normal;         // of the surface, pointing towards the controller
  glm::vec3 moveDirection;  // the whole move's direction (unit length)
  float moveLength;         // how far the controller had gone in this move when it met it
  CharacterController& controller;
};

}  // namespace qm
