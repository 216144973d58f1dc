#include "platform/render/text_rasterizer.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(TextRasterizer, ASizeUnusedForAWhileIsClosedAndDrawsTheSameWhenOpenedAgain) {
  TextRasterizer rasterizer;
  if (!rasterizer.available()) GTEST_SKIP() << "no system font";
  Image before;
  ASSERT_TRUE(rasterizer.rasterize("Best 42", 40, TextAlignment::Left, 1.0f, before));
  glm::ivec2 size(0);
  ASSERT_TRUE(rasterizer.measure("Best 42", 20, 1.0f, size));
  EXPECT_EQ(rasterizer.openSizes(), 2);

  // 20 px is measured every frame (a text on screen), 40 px not after its first frame.
  for (int frame = 0; frame < TextRasterizer::kIdleFrames; ++frame) {
    rasterizer.beginFrame();
    rasterizer.measure("Best 42", 20, 1.0f, size);
  }
  EXPECT_EQ(rasterizer.openSizes(), 2) << "closed before it was idle long enough";
  rasterizer.beginFrame();
  EXPECT_EQ(rasterizer.openSizes(), 1);

  Image after;
  ASSERT_TRUE(rasterizer.rasterize("Best 42", 40, TextAlignment::Left, 1.0f, after));
  EXPECT_EQ(rasterizer.openSizes(), 2);
  EXPECT_EQ(after.size, before.size);
  EXPECT_EQ(after.rgba, before.rgba);

  // Without frames counted, nothing is closed.
  TextRasterizer uncounted;
  for (int pixels : {12, 24, 36}) uncounted.measure("x", pixels, 1.0f, size);
  EXPECT_EQ(uncounted.openSizes(), 3);
}

}  // namespace
}  // namespace qm
