/*
 * Carries the centre of the safe area from pixels to world units through the camera, once per
 * enabling.
 */
#include "presentation/centre_in_safe_area.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace qm {

void CentreInSafeArea::onEnable() {
  if (!Cam) return;
  const SafeAreaInsets hidden = Screen::safeAreaInsets();
  const glm::vec2 centre{(hidden.left + Screen::width() - hidden.right) / 2.0f,
                         (hidden.bottom + Screen::height() - hidden.top) / 2.0f};
  Transform& place = gameObject().transform();
  const glm::vec3 at = place.position();
  // Only z is used: it hands the object's depth to the conversion back.
  const glm::vec3 onScreen = Cam->worldToScreenPoint(at);
  const glm::vec3 middle = Cam->screenToWorldPoint({centre.x, centre.y, onScreen.z});
  place.setPosition({middle.x, middle.y, at.z});
}

}  // namespace qm
