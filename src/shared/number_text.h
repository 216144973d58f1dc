#pragma once
// Numbers as the game writes them in log lines and on-screen texts: integers in plain decimal,
// reals in their shortest form that reads back to the same value (16, 0.5, 136.99603).
#include <string>

#include "platform/core/real_text.h"

namespace qm {

inline std::string floatText(float value) { return shortestText(value); }
inline std::string floatText(double value) { return shortestText(value); }

inline std::string intText(long long value) { return std::to_string(value); }

}  // namespace qm
