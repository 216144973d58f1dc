#pragma once
// A loading spinner: once a camera has drawn its object, it turns it by -3 degrees about its own
// z axis every rendered frame, at any time scale (180 degrees a second at 60 frames a second),
// and keeps turning out of view. The object needs a renderer to be seen.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"

namespace qm {

class LoadingRotation : public Behaviour {
  QM_CLASS(LoadingRotation)
 public:
  static constexpr float kDegreesPerFrame = -3.0f;

  void onBecameVisible() override;
  void update() override;

  bool turning() const { return canRotate; }

  static void describe(ClassBuilder<LoadingRotation>& c);

 private:
  bool canRotate = false;  // drawn at least once
};

}  // namespace qm
