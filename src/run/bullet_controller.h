#pragma once
// Rides on every bullet template: flies the copy along its own right axis and applies the hit
// rules of its kind when it meets an enemy or a platform (solid contacts, so the bullet or the
// other side needs a Rigidbody). Explosions are copies of the run director's templates, spawned
// one unit ahead of the bullet. Speeds in world units per second.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "shared/game_types.h"

namespace qm {

class GameObject;
class Transform;

class BulletController final : public Behaviour {
  QM_CLASS(BulletController)
 public:
  // Enemies a gun-4 bullet goes through before it is spent.
  static constexpr int kGun4Kills = 2;

  bulletTypes currentBulletType = bulletTypes::gun1;
  float speed_for_gun1 = 0.0f;  // guns 1 and 2
  float speed_for_gun3 = 0.0f;
  float speed_for_gun4 = 0.0f;

  void start() override;
  void update() override;
  void onCollisionEnter(Collision& collision) override;

  static void describe(ClassBuilder<BulletController>& c);

 private:
  float flightSpeed() const;
  void hitEnemy(GameObject& enemy, glm::vec3 blast);
  void hitWithGun1(GameObject& enemy, glm::vec3 blast);
  void spawnExplosion(int kind, glm::vec3 at) const;

  Transform* thisTrans = nullptr;
  int hitCount = 0;
};

}  // namespace qm
