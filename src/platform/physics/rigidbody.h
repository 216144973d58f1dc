#pragma once
// Marks its object as a body for contact events: trigger contacts need a Rigidbody or a
// CharacterController on one side, solid contacts a Rigidbody on one side. There are no
// dynamics: the object moves only by its transform and is never pushed.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace qm {

class Rigidbody : public Component {
  QM_CLASS(Rigidbody)
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace qm
