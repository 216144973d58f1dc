#include "run/laser_scaling.h"

#include "platform/tween/tween.h"

namespace qm {

void laserScaling::start() {
  restScale_ = transform().localScale();
  pulse();
}

void laserScaling::onEnable() {
  // The first activation is served by the start step; a tween dies with its object's
  // deactivation, so a beam switched on again needs a fresh pulse from its rest scale.
  if (!hasStarted()) return;
  transform().setLocalScale(restScale_);
  pulse();
}

void laserScaling::pulse() {
  Tween::scaleTo(
      gameObject(), kSwollenScale,
      {.duration = kHalfPeriod, .easing = Ease::easeOutExpo, .loop = LoopType::pingPong});
}

}  // namespace qm
