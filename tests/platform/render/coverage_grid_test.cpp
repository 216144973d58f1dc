// The coverage map of a picture and the cutting of a quad's texture coordinates at its blocks.
#include "platform/render/coverage_grid.h"

#include <gtest/gtest.h>

namespace qm::test {
namespace {

constexpr int B = CoverageGrid::kBlock;

// Two blocks side by side and one high, every texel transparent unless set.
Image twoBlocks() {
  Image image;
  image.size = {2 * B, B};
  image.rgba.assign(std::size_t(2 * B) * B * 4, 0);
  return image;
}

void setAlpha(Image& image, int x0, int x1, std::uint8_t alpha) {
  for (int y = 0; y < image.size.y; ++y)
    for (int x = x0; x < x1; ++x) image.pixel(x, y)[3] = alpha;
}

TEST(CoverageGrid, BlocksAreJudgedWithTheTexelsFilteringCanReach) {
  struct Case {
    const char* what;
    int x0, x1;  // texels of alpha 255
    Coverage left, right;
  };
  const Case cases[] = {
      {"nothing", 0, 0, Coverage::Transparent, Coverage::Transparent},
      {"everything", 0, 2 * B, Coverage::Opaque, Coverage::Opaque},
      {"the right block", B, 2 * B, Coverage::Partial, Coverage::Partial},
      // The left block's last column and the right block's first are each other's margin.
      {"all but the right block's first column", B + 1, 2 * B, Coverage::Transparent,
       Coverage::Partial},
      {"the left block and one column more", 0, B + 1, Coverage::Opaque, Coverage::Partial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = twoBlocks();
    setAlpha(image, c.x0, c.x1, 255);
    CoverageGrid grid(image);
    ASSERT_EQ(grid.blocks(), glm::ivec2(2, 1));
    EXPECT_EQ(grid.at(0, 0), c.left);
    EXPECT_EQ(grid.at(1, 0), c.right);
  }
}

TEST(CoverageGrid, PartlyTransparentTexelsAndOddSizes) {
  Image image = twoBlocks();
  setAlpha(image, 0, 2 * B, 255);
  image.pixel(3, 5)[3] = 254;
  CoverageGrid grid(image);
  EXPECT_EQ(grid.at(0, 0), Coverage::Partial);
  EXPECT_EQ(grid.at(1, 0), Coverage::Opaque);

  Image odd;
  odd.size = {B + 3, 1};
  odd.rgba.assign(std::size_t(B + 3) * 4, 255);
  CoverageGrid oddGrid(odd);
  EXPECT_EQ(oddGrid.blocks(), glm::ivec2(2, 1));
  EXPECT_EQ(oddGrid.at(1, 0), Coverage::Opaque);

  Image broken;
  broken.size = {4, 4};  // no texels
  EXPECT_TRUE(CoverageGrid(broken).empty());
}

TEST(SplitAtBlocks, CutsWhereTheTextureCoordinateCrossesABlockEdge) {
  std::vector<BlockSpan> spans;
  // A texture of 4 blocks shown once over the quad: four equal pieces.
  ASSERT_TRUE(splitAtBlocks(0.0f, 1.0f, 0.0f, 1.0f, 4 * B, false, 16, spans));
  ASSERT_EQ(spans.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(spans[i].lo, i * 0.25f);
    EXPECT_FLOAT_EQ(spans[i].hi, (i + 1) * 0.25f);
    EXPECT_EQ(spans[i].block, i);
  }

  // Scrolled by 3.6 textures and repeating: 0.6 .. 1.6, so blocks 2, 3, 0, 1, 2, the first and
  // last pieces a block's 0.4 wide.
  ASSERT_TRUE(splitAtBlocks(0.0f, 1.0f, 3.6f, 1.0f, 4 * B, false, 16, spans));
  ASSERT_EQ(spans.size(), 5u);
  const int blocks[] = {2, 3, 0, 1, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(spans[i].block, blocks[i]);
  EXPECT_NEAR(spans[0].hi, 0.15f, 1e-5f);
  EXPECT_NEAR(spans[4].lo, 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(spans[4].hi, 1.0f);

  // Clamped, the coordinate -0.5 .. 1.5 shows the edge blocks stretched past 0 and 1.
  ASSERT_TRUE(splitAtBlocks(0.0f, 1.0f, -0.5f, 2.0f, 2 * B, true, 16, spans));
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].block, 0);
  EXPECT_EQ(spans[1].block, 1);
  EXPECT_FLOAT_EQ(spans[0].hi, 0.5f);

  // Part of the quad only (its content), and within a single block: one piece.
  ASSERT_TRUE(splitAtBlocks(0.3f, 0.4f, 0.0f, 1.0f, 2 * B, false, 16, spans));
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_FLOAT_EQ(spans[0].lo, 0.3f);
  EXPECT_FLOAT_EQ(spans[0].hi, 0.4f);
}

TEST(SplitAtBlocks, RefusesTooManyPiecesAndMirroredCoordinates) {
  std::vector<BlockSpan> spans;
  EXPECT_FALSE(splitAtBlocks(0.0f, 1.0f, 0.0f, 10.0f, 4 * B, false, 16, spans));  // 40 pieces
  EXPECT_TRUE(splitAtBlocks(0.0f, 1.0f, 0.0f, 10.0f, 4 * B, false, 40, spans));
  EXPECT_EQ(spans.size(), 40u);
  EXPECT_FALSE(splitAtBlocks(0.0f, 1.0f, 1.0f, -1.0f, 4 * B, false, 16, spans));
}

}  // namespace
}  // namespace qm::test
