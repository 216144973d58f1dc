/*
 * Converts reals to and from text through the standard charconv functions, which ignore the
 * locale.
 */
#include "platform/core/real_text.h"

namespace qm {

std::from_chars_result parseReal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

std::from_chars_result parseReal(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

std::string shortestText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so result.ptr has to mark the end of the text.
  return std::string(buffer, result.ptr);
}

std::string shortestText(double value) {
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace qm
