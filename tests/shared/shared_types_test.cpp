/*
 * Pins down three sets of stateless helpers by exact result: float-to-int rounding, number-to-text
 * conversion and object-name matching.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shared/number_text.h"
#include "shared/object_names.h"
#include "shared/rounding.h"

namespace qm {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float in;
    int out;
  };
  // Only exact ties look at evenness: 2.5 drops to 2 while 2.5001 rises to 3.
  for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0},
                 Case{-1.5f, -2}, Case{2.4999f, 2}, Case{2.5001f, 3}, Case{136.996f, 137}})
    EXPECT_EQ(roundToInt(c.in), c.out) << c.in;
}

TEST(NumberText, RealsUseTheirShortestRoundTripForm) {
  EXPECT_EQ(floatText(16.0f), "16");
  EXPECT_EQ(floatText(0.5f), "0.5");
  EXPECT_EQ(floatText(136.99603f), "136.99603");
  // The shortest form is judged as a float; widened to double, 0.1f would need more digits.
  EXPECT_EQ(floatText(0.1f), "0.1");
  EXPECT_EQ(floatText(-2.25f), "-2.25");
  EXPECT_EQ(intText(-37), "-37");
}

TEST(ObjectNames, KindsMatchCopiesBySubstringAndCase) {
  EXPECT_TRUE(names::nameHas("Coin(Clone)", names::kCoin));
  EXPECT_TRUE(names::nameHas("EnemyType3(Clone)", names::kType3));
  EXPECT_FALSE(names::nameHas("coin", names::kCoin));
  EXPECT_TRUE(names::nameHas("platfrom_long", names::kPlat));
}

}  // namespace
}  // namespace qm
