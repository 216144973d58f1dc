#include "presentation/edge_anchor.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace qm {

void EdgeAnchor::describe(ClassBuilder<EdgeAnchor>& c) {
  c.field("Cam", &EdgeAnchor::Cam);
  c.field("rightEdge", &EdgeAnchor::rightEdge);
  c.field("distance", &EdgeAnchor::distance);
  c.field("restingParentX", &EdgeAnchor::restingParentX);
}

void EdgeAnchor::lateUpdate() {
  if (!Cam) return;
  Rect view = Cam->viewRect();
  float unitsPerPixel = view.size().x / static_cast<float>(std::max(Screen::width(), 1));
  SafeAreaInsets insets = Screen::safeAreaInsets();
  float edge = rightEdge ? view.max.x - static_cast<float>(insets.right) * unitsPerPixel
                         : view.min.x + static_cast<float>(insets.left) * unitsPerPixel;
  float x = (rightEdge ? edge - distance : edge + distance) - restingParentX;
  glm::vec3 place = transform().localPosition();
  if (place.x == x) return;
  place.x = x;
  transform().setLocalPosition(place);
}

}  // namespace qm
