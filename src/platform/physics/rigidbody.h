#pragma once
// Marks its object as a body for contact events: trigger contacts need a Rigidbody or a
// CharacterController on one side, solid contacts a Rigidbody on one side. There are no
// dynamics: the object moves only by its transform and is never pushed.
// Scene field "continuous" (default false): the body's colliders sweep the whole way the object
// went between two contact passes, so that a fast shot in a long frame meets what it passed
// through, not only what it overlaps where the frame left it. Meant for shots: a body moved by
// a jump (a new position set outright) would meet what lies between as well.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace qm {

class Rigidbody : public Component {
  QM_CLASS(Rigidbody)
 public:
  void onEnable() override;
  void onDisable() override;

  bool continuous() const { return continuous_; }
  void setContinuous(bool on);

  static void describe(ClassBuilder<Rigidbody>& c) {
    c.field("continuous", &Rigidbody::continuous_);
  }

 private:
  bool continuous_ = false;
};

}  // namespace qm
