/*
 * On the first enable, drops the object by `rise` and tweens it back to where it stood.
 */
#include "front_end/menu_entrance.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace qm {

void MenuEntrance::onEnable() {
  if (entered_) return;
  entered_ = true;
  Transform& place = gameObject().transform();
  // Taken before the drop, because the tween ends here.
  const glm::vec3 rest = place.localPosition();
  place.setLocalPosition(rest - glm::vec3(0.0f, rise, 0.0f));
  Tween::moveTo(gameObject(), rest,
                {.duration = duration, .easing = Ease::easeOutCubic, .space = Space::Self});
}

}  // namespace qm
