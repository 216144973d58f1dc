#pragma once
// The two-second display of a gun just picked up: its root shows with the gun's icon while its
// clip plays, and gameplay stands still meanwhile (GameController::stopGameplay, the flag the
// world change freezes by too). Guns 2 to 5 have icons 0 to 3; the first gun has none, and the
// icon then stays as it was. The pieces are the controller's scene fields, read where they stand
// at each call; the controller times the display's end.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/animation.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "shared/game_types.h"

namespace qm {

class PowerDisplay {
 public:
  static constexpr float kSeconds = 2.0f;  // of game time

  struct Pieces {
    const Ref<GameObject>* root;
    const Ref<Material>* iconMaterial;
    const std::vector<Ref<Texture>>* icons;  // of guns 2 to 5
    const Ref<Animation>* clip;
  };

  explicit PowerDisplay(const Pieces& pieces) : pieces_(pieces) {}

  void show(GunType gun) const;
  void stop() const;

  // The entry of `icons` that shows `gun`; -1 for a gun without an icon.
  static int iconOf(GunType gun);

 private:
  Pieces pieces_;
};

}  // namespace qm
