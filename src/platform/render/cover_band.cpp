#include "platform/render/cover_band.h"

#include <algorithm>
#include <limits>

namespace qm {

float coveredLevel(const CoverRect& rect, std::span<const CoverRect> covers, float gap,
                   bool fromTop, std::vector<float>& scratch) {
  // Work upwards either way: from the top, y is mirrored.
  const float sign = fromTop ? -1.0f : 1.0f;
  auto bottomOf = [&](const CoverRect& c) { return fromTop ? -c.hi.y : c.lo.y; };
  auto topOf = [&](const CoverRect& c) { return fromTop ? -c.lo.y : c.hi.y; };
  const float start = bottomOf(rect), end = topOf(rect);
  float level = start;
  // Each step climbs to the lowest top among the covers over the level, column by column; a
  // few steps reach through a stack of bands (ground, then the platforms on it).
  for (int step = 0; step < 8 && level < end; ++step) {
    auto spans = [&](const CoverRect& c) {
      return bottomOf(c) <= level + gap && topOf(c) > level && c.hi.x > rect.lo.x &&
             c.lo.x < rect.hi.x;
    };
    scratch.clear();
    scratch.push_back(rect.lo.x);
    scratch.push_back(rect.hi.x);
    for (const CoverRect& c : covers)
      if (spans(c)) {
        scratch.push_back(std::clamp(c.lo.x, rect.lo.x, rect.hi.x));
        scratch.push_back(std::clamp(c.hi.x, rect.lo.x, rect.hi.x));
      }
    std::sort(scratch.begin(), scratch.end());
    float next = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < scratch.size(); ++i) {
      const float a = scratch[i], b = scratch[i + 1];
      if (b - a <= gap) continue;  // a seam between two covers, or no column at all
      const float mid = 0.5f * (a + b);
      float best = level;
      for (const CoverRect& c : covers)
        if (spans(c) && c.lo.x <= mid && c.hi.x >= mid) best = std::max(best, topOf(c));
      next = std::min(next, best);
      if (next <= level) return sign * level;
    }
    level = std::min(next, end);
  }
  return sign * level;
}

}  // namespace qm
