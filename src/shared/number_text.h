#pragma once
// Numbers as the game writes them in log lines and on-screen texts: integers in plain decimal,
// reals in their shortest form that reads back to the same value (16, 0.5, 136.99603).
#include <charconv>
#include <string>

namespace qm {

inline std::string floatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

inline std::string floatText(double value) {
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

inline std::string intText(long long value) { return std::to_string(value); }

}  // namespace qm
