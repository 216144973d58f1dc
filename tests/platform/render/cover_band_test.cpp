/*
 * Checks how far a set of covering rectangles hides a rectangle without a gap, measured from its
 * bottom or its top edge.
 */
#include "platform/render/cover_band.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

TEST(CoverBand, LevelClimbsOnlyWhereEveryColumnIsCovered) {
  const CoverRect rect{{0, 0}, {10, 10}};
  struct Case {
    const char* what;
    std::vector<CoverRect> covers;
    // Each level is a y coordinate. With nothing covered it stays on its starting edge, 0 or 10;
    // with full cover it reaches the opposite one.
    float fromBottom, fromTop;
  };
  const Case cases[] = {
      {"nothing over it", {}, 0, 10},
      {"one wide cover from below", {{{-1, -1}, {11, 3}}}, 3, 10},
      {"two abutting halves", {{{0, 0}, {5, 2}}, {{5, 0}, {10, 2}}}, 2, 10},
      {"a seam far below a pixel", {{{0, 0}, {5, 2}}, {{5.0001f, 0}, {10, 2}}}, 2, 10},
      {"a real gap", {{{0, 0}, {5, 2}}, {{5.1f, 0}, {10, 2}}}, 0, 10},
      {"stacked bands", {{{0, 0}, {10, 2}}, {{-2, 2}, {12, 3}}}, 3, 10},
      {"uneven halves: the lower one", {{{0, 0}, {5, 4}}, {{5, 0}, {10, 2}}}, 2, 10},
      {"starts above the edge", {{{0, 1}, {10, 3}}}, 0, 10},
      {"not the whole width", {{{0, 0}, {8, 5}}}, 0, 10},
      {"from the top", {{{-1, 8}, {11, 12}}}, 0, 8},
      {"all of it", {{{-1, -1}, {11, 11}}}, 10, 0},
  };
  // One buffer serves all the calls, so results must not depend on what an earlier call left in
  // it. The 1e-3 tolerance bridges the seam of 0.0001 but not the gap of 0.1.
  std::vector<float> scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(coveredLevel(rect, c.covers, 1e-3f, false, scratch), c.fromBottom);
    EXPECT_FLOAT_EQ(coveredLevel(rect, c.covers, 1e-3f, true, scratch), c.fromTop);
  }
}

}  // namespace
}  // namespace qm
