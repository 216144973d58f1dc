#pragma once
// Cleanup for spawned objects that pass out of view behind the player: removes its object in
// the frame a camera stops drawing it. It must sit on the object whose renderer is drawn (the
// visibility events come from that renderer); an object never drawn is never removed by it.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"

namespace qm {

class Destroyer : public Behaviour {
  QM_CLASS(Destroyer)
 public:
  void start() override {}
  void update() override {}
  void onBecameInvisible() override;
};

}  // namespace qm
