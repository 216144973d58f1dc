#pragma once
// The shield's on-screen countdown. It waits out of view at local x = -200, slides into its
// in-view place when a countdown starts, shows the whole seconds left (game time, so a pause
// holds it), turns its `scaler` half a turn at zero and slides out again. It only shows the
// time; the shield itself is timed by the player. Everything moves by tween; nothing runs per
// frame. One per run scene, reached through `staticInst` once its start step has run.
#include <glm/glm.hpp>
#include <limits>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/tween_system.h"
#include "shared/singleton.h"

namespace qm {

class PowerUpTimer : public Behaviour {
  QM_CLASS(PowerUpTimer)
 public:
  static inline Singleton<PowerUpTimer> staticInst;

  // Where the display waits while no countdown runs, in its parent's space.
  static constexpr glm::vec3 kHiddenPlace{-200.0f, 0.0f, 0.0f};

  Ref<TextMesh> countDown;  // the whole seconds left
  Ref<GameObject> scaler;   // the part that turns half a turn as a countdown ends
  // The display's in-view local position, taken from where it stands when first activated.
  glm::vec3 StartPosition{0.0f};

  // Scene dressing of the display that nothing drives: the cut-off material changeAlpha sets,
  // two colours and a title.
  Ref<Material> progress;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  Ref<TextMesh> tittleText;

  void onEnable() override;
  void onDisable() override;
  void start() override;

  // Shows a countdown of `timeLength` seconds of game time (20 for a shield). A new countdown
  // replaces one still running. Asked while the display is inactive, it shows the time still
  // left once the display is active again.
  void startCountDown(float timeLength);
  // Shows `countNumber` rounded half to even, in plain decimal (the value tween's update step).
  void ChangeTextValue(float countNumber);
  // The countdown reached 0: turn `scaler` and slide out (the value tween's completion).
  void timerDone();

  // Sets "_Cutoff" of `progress`.
  void changeAlpha(float value);
  // Removes the display object.
  void destroyTimer();

  // Seconds of game time the current countdown still has; 0 when none runs.
  float secondsLeft() const;

  static void describe(ClassBuilder<PowerUpTimer>& c);

 private:
  void slideOut();
  void runCountdown(float from);

  bool placeKnown_ = false;
  bool counting_ = false;
  double countdownEnds_ = 0;  // game clock, seconds
  TweenId countTween_;
  int shown_ =
      std::numeric_limits<int>::min();  // the number on the text, to leave an unchanged text alone
};

}  // namespace qm
