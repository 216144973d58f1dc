#pragma once
// Overdraw that can be left out: for an axis-aligned rectangle in a camera's world plane, how
// far in from its bottom (or top) edge every column of it is hidden under a union of opaque
// axis-aligned rectangles drawn after it. The render system trims quads to what stays visible.
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace qm {

struct CoverRect {
  glm::vec2 lo, hi;  // world units, lo < hi on both axes
};

// The level (a y in world units) up to which, from rect.lo.y (or down to which, from rect.hi.y
// when `fromTop`), the whole width of `rect` lies under `covers`. Seams between covers narrower
// than `gap` count as closed. rect.lo.y (rect.hi.y) when nothing covers the edge. `scratch` is
// reused so that a frame allocates nothing.
float coveredLevel(const CoverRect& rect, std::span<const CoverRect> covers, float gap,
                   bool fromTop, std::vector<float>& scratch);

}  // namespace qm
