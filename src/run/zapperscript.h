#pragma once
// Rides on the zapper pair template: each spawned pair shows exactly one of its two zappers,
// either with equal chance, turned by a random quarter turn about its own z axis.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"

namespace qm {

class Zapperscript : public Behaviour {
  QM_CLASS(Zapperscript)
 public:
  Ref<GameObject> Zapper1;
  Ref<GameObject> Zapper2;

  void start() override;

  static void describe(ClassBuilder<Zapperscript>& c);
};

}  // namespace qm
