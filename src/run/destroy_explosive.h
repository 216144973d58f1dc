#pragma once
// Cleanup for short effects (explosions, puffs) that may never be drawn: removes its object 0.6 s
// of game time after its start step.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"

namespace qm {

class DestroyExplosive : public Behaviour {
  QM_CLASS(DestroyExplosive)
 public:
  static constexpr float kLifetime = 0.6f;  // seconds of game time
  void start() override;
};

}  // namespace qm
