#pragma once
// Rides on every coin: once a camera has drawn the coin it spins half a turn per second about
// the world y axis and its trigger box follows the player's magnet (25 x 35 x 30 local units
// while the magnet is on, 1 x 1 x 1 otherwise). Once the player has touched it (`isMove`, set by
// the player's contact) it flies 0.4 units per frame step towards a point 2 units above the
// player, trailing a short streak, and counts itself collected on arrival. A coin that leaves
// the view after being drawn is removed, flying or not.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/physics/box_collider.h"

namespace qm {

class Transform;

class CoinsRotation : public Behaviour {
  QM_CLASS(CoinsRotation)
 public:
  static constexpr glm::vec3 kMagnetSize{25.0f, 35.0f, 30.0f};
  static constexpr glm::vec3 kPlainSize{1.0f, 1.0f, 1.0f};
  static constexpr float kFlightStep = 0.4f;     // world units per frame step, not per second
  static constexpr float kArrivalRadius = 0.5f;  // world units
  static constexpr float kSpinRate = 180.0f;     // degrees per second of game time

  // Coins started since the app began; nothing resets it.
  static inline int totalCoinCount = 0;

  bool isMove = false;  // flying to the player
  Ref<BoxCollider> coinsCollider;

  void start() override;
  void update() override;
  void onBecameVisible() override;
  void onBecameInvisible() override;

  bool canSpin() const { return canRotate; }

  static void describe(ClassBuilder<CoinsRotation>& c);

 private:
  void fly();
  void addTrailRender();

  Transform* transformthis = nullptr;
  glm::vec3 offset{0.0f};
  bool canRotate = false;
  bool addOnce = false;
};

}  // namespace qm
