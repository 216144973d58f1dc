#pragma once
// Rides on the laser beam: while the beam is on it swells to (23, 2, 0.7) and back to its own
// scale, 0.7 s each way. Deactivating the beam stops the pulse where it is, so every later
// activation starts it again from the beam's own scale.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"

namespace qm {

class laserScaling : public Behaviour {
  QM_CLASS(laserScaling)
 public:
  static constexpr glm::vec3 kSwollenScale{23.0f, 2.0f, 0.7f};
  static constexpr float kHalfPeriod = 0.7f;  // seconds of game time

  void start() override;
  void onEnable() override;

 private:
  void pulse();

  glm::vec3 restScale_{1.0f};
};

}  // namespace qm
