#pragma once
// Screen elements that animate into place whenever they are shown. On activation an element
// remembers its local position and, by its kind, either scrolls to its parent's origin or jumps
// a fixed distance along its own axes and slides back into its place: 1 s, easeInOutBack, after
// `delayTime` seconds of game time. On deactivation it snaps back to the remembered place, so the
// next activation plays the same animation again.
//
// TweenTest freezes the game clock in its start step and moves its object on real time.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/tween/tween_system.h"
#include "shared/game_types.h"

namespace qm {

class tweens : public Behaviour {
  QM_CLASS(tweens)
 public:
  Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;
  glm::vec3 startPos{0.0f};  // local position at the last activation
  float delayTime = 0.0f;    // seconds of game time before the animation starts

  void onEnable() override;
  void onDisable() override;

  static void describe(ClassBuilder<tweens>& c);

 private:
  void slideBackFrom(glm::vec3 offset);

  TweenId running_;
};

class TweenTest : public Behaviour {
  QM_CLASS(TweenTest)
 public:
  void start() override;
};

}  // namespace qm
