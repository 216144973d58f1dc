#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/real_text.h"

namespace qm {

namespace {

// strtod reads more than from_chars accepts (blanks, '+', hex): those are refused before it sees
// them, and "0x1" is read as the 0 it starts with, so that both targets take the same texts.
bool startsLikeFromChars(const char* first, const char*& last) {
  const char* at = first;
  if (at != last && *at == '-') ++at;
  if (at == last) return false;
  if (at + 1 < last && at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) last = at + 1;
  char c = *at;
  return (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

template <class Real, class Convert>
std::from_chars_result parseWith(const char* first, const char* last, Real& value,
                                 Convert convert) {
  if (!startsLikeFromChars(first, last)) return {first, std::errc::invalid_argument};
  const std::string text(first, last);  // strto* needs the terminator; never in a frame
  char* end = nullptr;
  errno = 0;
  Real read = convert(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  value = read;
  return {ptr, std::errc()};
}

// to_chars' shortest form: the fewest significant digits that read back as the same value, then
// whichever of fixed and exponent notation is shorter with them (fixed on a tie).
template <class Real, class Convert>
std::string shortestWith(Real value, int mostDigits, Convert convert) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const double wide = static_cast<double>(value);
  char exponent[48];
  int digits = 1;
  for (; digits < mostDigits; ++digits) {
    std::snprintf(exponent, sizeof exponent, "%.*e", digits - 1, wide);
    if (convert(exponent) == value) break;
  }
  std::snprintf(exponent, sizeof exponent, "%.*e", digits - 1, wide);
  const char* e = std::strchr(exponent, 'e');
  const int power = e ? std::atoi(e + 1) : 0;
  char fixed[400];
  std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - power), wide);
  return std::strlen(fixed) <= std::strlen(exponent) ? fixed : exponent;
}

}  // namespace

std::string shortestText(float value) {
  return shortestWith(value, 9, [](const char* s) { return std::strtof(s, nullptr); });
}

std::string shortestText(double value) {
  return shortestWith(value, 17, [](const char* s) { return std::strtod(s, nullptr); });
}

std::from_chars_result parseReal(const char* first, const char* last, double& value) {
  return parseWith(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

std::from_chars_result parseReal(const char* first, const char* last, float& value) {
  return parseWith(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

}  // namespace qm
