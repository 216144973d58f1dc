#pragma once
// Whole numbers from reals, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as every
// distance, frame number and countdown in the game is rounded. std::round would send halves
// away from zero, which is not what the game shows.
#include <cmath>

namespace qm {

inline float roundHalfEven(float value) { return std::nearbyint(value); }
inline double roundHalfEven(double value) { return std::nearbyint(value); }
inline int roundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
inline int roundToInt(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace qm
