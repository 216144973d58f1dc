#pragma once
// Attached to an enemy that the shielded player runs into: the enemy loses its collider and its
// enemy name ("Dead"), is flung 15 units forward and 4 up in 0.2 s while it makes one full turn
// about z in 1.5 s, then drops away in steps of (10, -7, 0) every 0.1 s until no camera draws it
// and is removed.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"

namespace qm {

class EnemyDeadScript : public Behaviour {
  QM_CLASS(EnemyDeadScript)
 public:
  // A drop is never started past this many, so an enemy drawn by some far camera still goes.
  static constexpr int kMaxDrops = 12;

  float Speed = 0.5f;  // kept for the scene files; the sequence has fixed timings

  void start() override;
  void EnemyFalldown();

  static void describe(ClassBuilder<EnemyDeadScript>& c);

 private:
  void deactivate();

  int drops_ = 0;
};

}  // namespace qm
