/*
 * Raises and takes down the pickup display through pointers to its owner's refs, so those fields
 * must outlive it. show() sets the gameplay freeze and stop() lifts it; an empty ref skips only
 * its own step.
 */
#include "run_interface/power_display.h"

#include "run/game_controller.h"

namespace qm {

int PowerDisplay::iconOf(GunType gun) {
  switch (gun) {
    case GunType::gun2:
      return 0;
    case GunType::gun3:
      return 1;
    case GunType::gun4:
      return 2;
    case GunType::gun5:
      return 3;
    case GunType::gun1:
      break;
  }
  return -1;
}

void PowerDisplay::show(GunType gun) const {
  if (const Ref<GameObject>& root = *pieces_.root) root->setActive(true);
  if (auto* game = GameController::Static.get()) game->stopGameplay = true;
  if (const Ref<Animation>& clip = *pieces_.clip) clip->play();
  int icon = iconOf(gun);
  const Ref<Material>& material = *pieces_.iconMaterial;
  // The size check covers a scene list shorter than four: with two icons, gun4 gives 2, which is
  // out of range, so the material keeps its last texture.
  if (icon >= 0 && material && icon < static_cast<int>(pieces_.icons->size()))
    material->setMainTexture((*pieces_.icons)[icon].get());
}

void PowerDisplay::stop() const {
  // One flag with the world change: whichever clears it first ends the freeze for both.
  if (auto* game = GameController::Static.get()) game->stopGameplay = false;
  if (const Ref<Animation>& clip = *pieces_.clip) clip->stop();
  if (const Ref<GameObject>& root = *pieces_.root) root->setActive(false);
}

}  // namespace qm
