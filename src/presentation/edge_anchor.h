#pragma once
// Keeps a corner piece of a sliding panel (a Back button) a fixed distance from a side edge of
// the screen's safe area, on every screen shape: on shapes wider than the layout's it stays by
// the edge instead of floating in towards the middle, and a cut-out never hides it. The panel
// slides in and out; the piece's place is set for where the panel comes to rest (its parent at
// world x = restingParentX, unscaled), so it slides with the panel and arrives by the edge.
// Checked every late frame step, after the camera has been fitted to the screen.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace qm {

class EdgeAnchor : public Behaviour {
  QM_CLASS(EdgeAnchor)
 public:
  Ref<Camera> Cam;              // the camera the panel is seen through
  bool rightEdge = false;       // false: the left edge
  float distance = 1.25f;       // world units from the safe area's edge to the piece's centre
  float restingParentX = 0.0f;  // where the piece's parent stands once its panel is in view

  void lateUpdate() override;

  static void describe(ClassBuilder<EdgeAnchor>& c);
};

}  // namespace qm
