#pragma once
// Puts its object in the middle of what the player sees each time it is shown: the centre of the
// screen less its hidden edges (a cut-out, a home bar), through `Cam`, at the object's own depth.
// For a message panel over a screen whose own layout may grow or shift with the screen's shape.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace qm {

class CentreInSafeArea : public Behaviour {
  QM_CLASS(CentreInSafeArea)
 public:
  Ref<Camera> Cam;

  void onEnable() override;

  static void describe(ClassBuilder<CentreInSafeArea>& c) {
    c.field("Cam", &CentreInSafeArea::Cam).setRequired(true);
  }
};

}  // namespace qm
