#pragma once
// Rides on every enemy template: the enemy walks along its own -x at `speed` world units per
// second, shows its run cycle on the shared enemy material (one material per enemy kind, so all
// enemies of a kind show the frame the last of them set), turns back at patrol limits when it
// patrols, and dies at once when the player's laser beam touches it, counting a kill.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace qm {

class Transform;

class EnemyScript : public Behaviour {
  QM_CLASS(EnemyScript)
 public:
  float speed = 0.2f;  // positive walks towards its own -x; the sign flips at every turn
  std::vector<Ref<Texture>> EnemyRunCycleTexture;
  float gravity = 20.0f;        // kept for the scene files; enemies never fall
  float EnemyRunAnimSpeed = 0;  // frames advanced per frame step, not per second
  float textureCount = 0;       // run-cycle frame counter
  Ref<Material> EnemyMaterial;  // shared by every enemy of the kind
  bool isLimitsApplicable = false;
  int health = 2;  // gun-1 hits it takes

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  // +1 facing as placed, -1 mirrored.
  int facing() const { return inverseScale; }

  static void describe(ClassBuilder<EnemyScript>& c);

 private:
  void EnemyAnimation();
  void turnAtLimit();

  Transform* thisTrans = nullptr;
  glm::vec3 originalScale{1.0f};
  int inverseScale = 1;
};

}  // namespace qm
