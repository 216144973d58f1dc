/*
 * Draws from seeded RandomSource objects to pin down the bounds of both range overloads and that
 * equal seeds repeat the same sequence.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(RandomSource, IntegerRangesExcludeTheTopAndRealRangesIncludeBothEnds) {
  RandomSource random(42);
  bool sawBottom = false;
  for (int i = 0; i < 10000; ++i) {
    int v = random.range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawBottom |= v == 3;
    float f = random.range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawBottom);
  // An empty integer range gives its bottom, although the top is otherwise excluded.
  EXPECT_EQ(random.range(5, 5), 5);
  EXPECT_EQ(random.range(2.0f, 2.0f), 2.0f);
  RandomSource a(7), b(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
}  // namespace qm
