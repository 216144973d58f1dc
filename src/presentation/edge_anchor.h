#pragma once
// Keeps a corner piece of the menu (a Back button, the wallet) a fixed distance from a side
// edge of the screen's safe area, and optionally from its top edge, on every screen shape: on
// shapes wider or taller than the layout's it stays by the edge instead of floating in towards
// the middle, and a cut-out never hides it. A piece of a sliding panel has its place set for
// where the panel comes to rest (its parent's origin at restingParent), so it slides with the
// panel and arrives by the edge. Distances are for the piece at its scene size; where the piece
// has grown with its panel (see ThumbScale) they grow with it. Checked every late frame step.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace qm {

class EdgeAnchor : public Behaviour {
  QM_CLASS(EdgeAnchor)
 public:
  Ref<Camera> Cam;                // the camera the piece is seen through
  bool rightEdge = false;         // false: the left edge
  float distance = 1.25f;         // world units from that edge to the piece's centre
  bool topEdge = false;           // also keep `topDistance` from the top edge
  float topDistance = 0.65f;      // world units from the top edge to the piece's centre
  glm::vec2 restingParent{0.0f};  // where the parent's origin stands once its panel is in view

  void start() override;
  void lateUpdate() override;

  static void describe(ClassBuilder<EdgeAnchor>& c);

 private:
  float sceneScale_ = 1.0f;  // the piece's world x scale as the scene made it
};

}  // namespace qm
