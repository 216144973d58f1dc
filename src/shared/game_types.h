#pragma once
// The enumerations several game classes share, stored as 32-bit integers (scene files and dumps
// carry their numbers).
#include <cstdint>

namespace qm {

// The player's run state.
enum class PlayerStates : std::int32_t {
  idle = 0,
  running = 1,
  nojump = 2,
  attack1 = 3,
  dead = 4,
  dead2 = 5
};

// The gun in the player's hand.
enum class GunType : std::int32_t { gun1 = 0, gun2 = 1, gun3 = 2, gun4 = 3, gun5 = 4 };

// The kind of a projectile, one per gun.
enum class bulletTypes : std::int32_t { gun1 = 0, gun2 = 1, gun3 = 2, gun4 = 3, gun5 = 4 };

// How a screen element slides into place when it is shown.
enum class Tweenbuttons : std::int32_t {
  inGameEndScroller = 0,
  slideToLeftSide = 1,
  slideToRightSide = 2,
  bringToTop = 3,
  bringToDown = 4,
};

}  // namespace qm
