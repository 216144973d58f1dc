#pragma once
// A capsule that stands upright (the object's rotation does not turn it) and moves only when
// told. move(motion) sweeps it through the x-y plane against live solid colliders, stops it a
// skin's width short of what it meets and slides it along that surface for the rest of the
// motion; the z of the motion is applied as it is. Colliders on its own object and below it are
// ignored. It is a collider too: it takes part in trigger contacts and ray casts.
// Scene fields: "center" (local units), "radius" and "height" (scaled by the object: the radius
// by the larger of the x and z scales, the height by y), "skinWidth", "isTrigger".
#include <array>
#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_flags.h"

namespace qm {

class CharacterController : public Collider {
  QM_CLASS(CharacterController)
 public:
  float skinWidth = 0.01f;

  const glm::vec3& center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  void setCenter(glm::vec3 center);
  void setRadius(float radius);
  void setHeight(float height);

  static void describe(ClassBuilder<CharacterController>& c);

  // Moves by `motion` (world units, frame time already applied). After the move, every collider
  // met on the way (once each) is reported to this object's behaviours through
  // onControllerColliderHit; a surface it rests on or pushes against is met in every such move.
  // A controller that is not live does not move (a log line says so).
  CollisionFlags move(glm::vec3 motion);
  // Whether a surface below stopped the last move (resting on ground under gravity counts).
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // The last move's displacement over the frame time, world units per second.
  glm::vec3 velocity() const { return velocity_; }

 protected:
  void buildFootprint(Footprint& out) override;

 private:
  static constexpr int kMaxPasses = 5;
  struct Block;
  struct Hit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float moveLength = 0.0f;
  };
  Block findBlock(glm::vec2 offset, glm::vec2 direction, float length, float skin);
  void remember(const Block& block, float moveLength, float z);
  void reportHits(glm::vec3 moveDirection);

  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 velocity_{0.0f};
  std::array<Hit, kMaxPasses> hits_{};
  int hitCount_ = 0;
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace qm
