#pragma once
// Keeps a frame of the scene (frameSize world units, centred where the camera stands in the
// scene) inside the screen's safe area: where the safe area cuts into it, the camera zooms out
// just enough and moves so the frame's middle is the safe area's middle. Otherwise the camera
// keeps the size other behaviours gave it. On the camera's object; checked every late frame
// step, after the size is set and whenever the screen or its insets change.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace qm {

class SafeAreaFit : public Behaviour {
  QM_CLASS(SafeAreaFit)
 public:
  glm::vec2 frameSize{15.0f, 9.0f};

  void lateUpdate() override;

  static void describe(ClassBuilder<SafeAreaFit>& c);

 private:
  bool started_ = false;
  glm::vec3 home_{0.0f};     // where the scene put the camera
  float chosenSize_ = 0.0f;  // the size other behaviours gave the camera
  float fittedSize_ = 0.0f;  // the size this last set (0: none)
};

}  // namespace qm
