#pragma once
// The "turn the phone" hint: while the screen is taller than wide, its own camera draws the
// hint over everything else (clearing the screen first, so nothing half-laid-out shows behind
// it), sized so the hint always fits whole. When the hint comes up it asks `pauseTarget`, if
// the scene names one, to run `pauseOperation` (the run scene pauses a run in progress).
// Checked every frame, since a window or a phone turns at any time. While it shows, the frame's
// presses, releases and keys are swallowed: the scene's buttons behind it are out of reach. For
// that it must be its scene's first object, so that it runs before anything reads the input.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace qm {

class RotateHint : public Behaviour {
  QM_CLASS(RotateHint)
 public:
  Ref<Camera> hintCamera;     // draws only the hint; on while it shows
  Ref<GameObject> panel;      // what the camera shows
  float contentWidth = 6.0f;  // world units of the hint that must be seen whole
  float contentHeight = 6.0f;
  Ref<GameObject> pauseTarget;
  std::string pauseOperation = "pauseRun";

  void start() override;
  void update() override;

  bool showing() const { return showing_; }
  static bool portrait(int width, int height) { return height > width; }

  static void describe(ClassBuilder<RotateHint>& c);

 private:
  void show(bool on);

  bool showing_ = false;
};

}  // namespace qm
