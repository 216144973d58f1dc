// The browser build's reals as text, checked on the desktop against the standard library it
// stands in for: the same texts for the same values, the same reads of the same texts. Built
// into a binary of its own (web_real_text_tests), since it defines the functions the desktop
// build takes from real_text.cpp.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "platform/core/real_text.h"

namespace qm::test {
namespace {

template <class Real>
std::string standardText(Real value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

TEST(WebRealText, WritesWhatToCharsWrites) {
  // Whole numbers in fixed notation (20, not 2e+01), long ones in exponent notation.
  for (float value : {20.0f, 16.0f, 0.5f, 136.99603f, 1e20f, 100000.0f, 1234567.0f, 0.0001f, 1e-7f,
                      0.0f, -0.0f, 3.14159f, 1e10f, 123456789.0f})
    EXPECT_EQ(shortestText(value), standardText(value)) << value;
  for (double value : {20.0, 0.1, 1e21, 1e22, 123456.0, 1.0 / 3, 5e-324, 1.7976931348623157e308})
    EXPECT_EQ(shortestText(value), standardText(value)) << value;

  std::mt19937 random(7);
  int mismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t bits = random();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    std::uint64_t wide = (std::uint64_t(random()) << 32) | random();
    double d;
    std::memcpy(&d, &wide, sizeof d);
    if (std::isfinite(f) && shortestText(f) != standardText(f)) ++mismatches;
    if (std::isfinite(d) && shortestText(d) != standardText(d)) ++mismatches;
    float money = static_cast<float>(random() % 100000) / 100.0f;
    if (shortestText(money) != standardText(money)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(WebRealText, ReadsWhatFromCharsReads) {
  for (const char* text : {"12", "-1.5", "+1", " 1", "0x10", "1e5", "inf", "nan", "1e999", "1.5abc",
                           ".5", "-", "", "e5", "1e", "-inf", "1e-400", "3.5e+39"}) {
    const char* end = text + std::strlen(text);
    double standard = -7, ours = -7;
    auto a = std::from_chars(text, end, standard);
    auto b = parseReal(text, end, ours);
    EXPECT_EQ(a.ec, b.ec) << text;
    EXPECT_EQ(a.ptr, b.ptr) << text;
    if (a.ec == std::errc() && standard == standard) {
      EXPECT_EQ(standard, ours) << text;
    }
    float standardF = -7, oursF = -7;
    auto c = std::from_chars(text, end, standardF);
    auto d = parseReal(text, end, oursF);
    EXPECT_EQ(c.ec, d.ec) << text;
    EXPECT_EQ(c.ptr, d.ptr) << text;
    if (c.ec == std::errc() && standardF == standardF) {
      EXPECT_EQ(standardF, oursF) << text;
    }
  }
}

}  // namespace
}  // namespace qm::test
