#pragma once
// What the stored levels do in a run, in one place for the run rules and the store's texts:
//   a shield, once switched on, lasts 20 s;
//   a magnet lasts 15 s + its level;
//   one pickup of guns 2 to 4 adds 10 x its ammunition level rounds (10 below level 1);
//   one shot of the laser stays on for its level + 1.5 s.
// Levels are used as stored; sums wrap at 32 bits instead of overflowing.
#include "front_end/progress_keys.h"

namespace qm::progress {

inline constexpr float kShieldSeconds = 20.0f;
inline constexpr int kMagnetBaseSeconds = 15;
inline constexpr int kRoundsPerLevel = 10;
inline constexpr float kLaserBaseSeconds = 1.5f;

inline int magnetSeconds(int level) { return wrappingAdd(level, kMagnetBaseSeconds); }

inline int roundsPerPickup(int level) {
  if (level < 1) return kRoundsPerLevel;
  return static_cast<int>(static_cast<unsigned>(level) * static_cast<unsigned>(kRoundsPerLevel));
}

inline float laserSeconds(int level) { return static_cast<float>(level) + kLaserBaseSeconds; }

}  // namespace qm::progress
