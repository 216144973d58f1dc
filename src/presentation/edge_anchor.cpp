/*
 * Turns the safe area into world units through the camera's view and writes the piece's local
 * place from it. The start step has to record the scene scale first, since the growth factor is
 * measured against it.
 */
#include "presentation/edge_anchor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace qm {

void EdgeAnchor::describe(ClassBuilder<EdgeAnchor>& c) {
  c.field("Cam", &EdgeAnchor::Cam);
  c.field("rightEdge", &EdgeAnchor::rightEdge);
  c.field("distance", &EdgeAnchor::distance);
  c.field("topEdge", &EdgeAnchor::topEdge);
  c.field("topDistance", &EdgeAnchor::topDistance);
  c.field("restingParent", &EdgeAnchor::restingParent);
}

// Before any late frame step has grown a panel: the size the scene made the piece.
void EdgeAnchor::start() { sceneScale_ = std::max(std::abs(transform().lossyScale().x), 1e-6f); }

void EdgeAnchor::lateUpdate() {
  if (!Cam) return;
  float grown = std::abs(transform().lossyScale().x) / sceneScale_;
  const Transform* parent = transform().parent();
  glm::vec2 parentScale = parent ? glm::abs(glm::vec2(parent->lossyScale())) : glm::vec2(1.0f);
  parentScale = glm::max(parentScale, glm::vec2(1e-6f));

  Rect view = Cam->viewRect();
  glm::vec2 unitsPerPixel =
      view.size() / glm::vec2(std::max(Screen::width(), 1), std::max(Screen::height(), 1));
  SafeAreaInsets insets = Screen::safeAreaInsets();
  // With a view 16 units wide on 1920 pixels, a 120 pixel inset moves the edge in by 1 unit.
  glm::vec2 safeMin = view.min + glm::vec2(insets.left, insets.bottom) * unitsPerPixel;
  glm::vec2 safeMax = view.max - glm::vec2(insets.right, insets.top) * unitsPerPixel;

  glm::vec3 place = transform().localPosition();
  glm::vec3 wanted = place;
  float x = rightEdge ? safeMax.x - distance * grown : safeMin.x + distance * grown;
  // x = 6.75 with a parent resting at 0 and scaled 1.5 gives a local 4.5; the resting place, not
  // the current one, keeps this steady during a slide.
  wanted.x = (x - restingParent.x) / parentScale.x;
  if (topEdge) wanted.y = (safeMax.y - topDistance * grown - restingParent.y) / parentScale.y;
  if (wanted != place) transform().setLocalPosition(wanted);
}

}  // namespace qm
