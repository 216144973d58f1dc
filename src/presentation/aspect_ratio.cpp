#include "presentation/aspect_ratio.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "shared/number_text.h"
#include "shared/rounding.h"

namespace qm {

namespace {

// Far beyond any real screen: whatever the quotient, some multiplier of at most a few hundred
// brings it within 0.005 of a whole number, so this only bounds the loop against the unforeseen.
constexpr int kMaxMultiplier = 100000;

struct Search {
  glm::vec2 result{0.0f};
  float product = 0.0f;  // width / height * multiplier, unrounded
};

bool usable(float x, float y) {
  // Written so that NaN fails too.
  return std::isfinite(x) && std::isfinite(y) && x > 0.0f && y > 0.0f && std::isfinite(x / y);
}

// The quotient and products stay in single precision, and only the two-decimal test widens to
// double: the layout tables were tuned against exactly these results (854 x 480 stops at 77
// because 136.99583f reads 137.00 to two decimals).
Search search(float x, float y) {
  const float quotient = x / y;
  Search found;
  for (int i = 1; i <= kMaxMultiplier; ++i) {
    const float product = quotient * static_cast<float>(i);
    const double twoDecimals = roundHalfEven(static_cast<double>(product) * 100.0) / 100.0;
    const float whole = roundHalfEven(product);
    found = {glm::vec2(whole, static_cast<float>(i)), product};
    if (twoDecimals == static_cast<double>(whole)) break;
  }
  return found;
}

void logResult(const Search& found, const std::string& width, const std::string& height) {
  logLine("Aspect ratio is " + floatText(found.product) + ":" +
          intText(static_cast<long long>(found.result.y)) + " (Resolution: " + width + "x" +
          height + ")");
}

}  // namespace

glm::vec2 AspectRatio::GetAspectRatio(int x, int y) { return GetAspectRatio(x, y, false); }

glm::vec2 AspectRatio::GetAspectRatio(glm::vec2 xy) { return GetAspectRatio(xy, false); }

glm::vec2 AspectRatio::GetAspectRatio(int x, int y, bool debug) {
  if (x <= 0 || y <= 0) return glm::vec2(0.0f);
  const Search found = search(static_cast<float>(x), static_cast<float>(y));
  if (debug) logResult(found, intText(x), intText(y));
  return found.result;
}

glm::vec2 AspectRatio::GetAspectRatio(glm::vec2 xy, bool debug) {
  if (!usable(xy.x, xy.y)) return glm::vec2(0.0f);
  const Search found = search(xy.x, xy.y);
  if (debug) logResult(found, floatText(xy.x), floatText(xy.y));
  return found.result;
}

}  // namespace qm
