/*
 * Sorts a picture's blocks by alpha, and cuts one axis of a textured quad at the edges of those
 * same blocks. The constructor scans the pixels once and keeps one Coverage per block.
 * splitAtBlocks reads no grid: it redoes the block arithmetic from the texel count, so its block
 * indices fit a grid only when that count is the picture's size on the same axis.
 */
#include "platform/render/coverage_grid.h"

#include <algorithm>
#include <cmath>

namespace qm {

CoverageGrid::CoverageGrid(const Image& image) {
  const glm::ivec2 size = image.size;
  // Leaving here keeps both sizes at zero, so empty() is true and at() must not be called.
  if (size.x <= 0 || size.y <= 0 || image.rgba.size() != std::size_t(size.x) * size.y * 4) return;
  texels_ = size;
  blocks_ = (size + (kBlock - 1)) / kBlock;
  // Per block row and texel column: the least and the most alpha over the block's rows with
  // their margin; the columns are then folded the same way.
  std::vector<std::uint8_t> low(size.x), high(size.x);
  cells_.resize(std::size_t(blocks_.x) * blocks_.y);
  for (int by = 0; by < blocks_.y; ++by) {
    // The end row is exclusive: in a picture 100 rows high, block 1 reads rows 31 to 64.
    const int y0 = std::max(0, by * kBlock - 1), y1 = std::min(size.y, (by + 1) * kBlock + 1);
    std::fill(low.begin(), low.end(), std::uint8_t(255));
    std::fill(high.begin(), high.end(), std::uint8_t(0));
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* row = image.pixel(0, y);
      for (int x = 0; x < size.x; ++x) {
        const std::uint8_t a = row[std::size_t(x) * 4 + 3];
        low[x] = std::min(low[x], a);
        high[x] = std::max(high[x], a);
      }
    }
    for (int bx = 0; bx < blocks_.x; ++bx) {
      const int x0 = std::max(0, bx * kBlock - 1), x1 = std::min(size.x, (bx + 1) * kBlock + 1);
      const std::uint8_t least = *std::min_element(low.begin() + x0, low.begin() + x1);
      const std::uint8_t most = *std::max_element(high.begin() + x0, high.begin() + x1);
      cells_[std::size_t(by) * blocks_.x + bx] = most == 0      ? Coverage::Transparent
                                                 : least == 255 ? Coverage::Opaque
                                                                : Coverage::Partial;
    }
  }
}

bool splitAtBlocks(float lo, float hi, float offset, float scale, int texels, bool clamp,
                   int maxSpans, std::vector<BlockSpan>& spans) {
  spans.clear();
  if (!(scale > 0.0f) || !(lo < hi) || texels <= 0 || maxSpans <= 0) return false;
  const int blocks = (texels + CoverageGrid::kBlock - 1) / CoverageGrid::kBlock;
  // The last block may be narrower: 100 texels give 4 blocks with a step of 0.32, the last from
  // 0.96 to 1.
  const double step = double(CoverageGrid::kBlock) / texels;  // a block, in texture units
  const double u0 = offset + double(scale) * lo, u1 = offset + double(scale) * hi;
  auto blockAt = [&](double u) {
    const double t = clamp ? std::clamp(u, 0.0, 1.0) : u - std::floor(u);
    // A clamped coordinate of exactly 1 can divide to `blocks`, one past the end.
    return std::clamp(static_cast<int>(t / step), 0, blocks - 1);
  };
  double from = u0;
  // Ends the current span at texture coordinate `edge` (local coordinate `at`).
  auto cut = [&](double edge, float at) {
    const float start = spans.empty() ? lo : spans.back().hi;
    if (!(at > start && at < hi)) return true;  // rounding left no room: the next span takes it
    // The extra one is the closing span, pushed after the loops; on false `spans` is left partly
    // filled.
    if (static_cast<int>(spans.size()) + 1 >= maxSpans) return false;
    spans.push_back(BlockSpan{start, at, blockAt(0.5 * (from + edge))});
    from = edge;
    return true;
  };
  auto localOf = [&](double edge) { return static_cast<float>(lo + (edge - u0) / scale); };
  if (clamp) {
    // Outside 0..1 the edge texels repeat: only the edges inside cut.
    for (int k = 1; k < blocks; ++k) {
      const double edge = k * step;
      if (edge <= u0) continue;
      if (edge >= u1) break;
      if (!cut(edge, localOf(edge))) return false;
    }
  } else {
    double period = std::floor(u0);
    // The first edge past u0: with 64 texels and u0 = -0.25, period is -1 and k is 2, which rolls
    // over to edge 0.
    int k = static_cast<int>((u0 - period) / step) + 1;
    for (;;) {
      if (k >= blocks) {
        period += 1.0;
        k = 0;
      }
      const double edge = period + k++ * step;
      if (edge <= u0) continue;
      if (edge >= u1) break;
      if (!cut(edge, localOf(edge))) return false;
    }
  }
  spans.push_back(BlockSpan{spans.empty() ? lo : spans.back().hi, hi, blockAt(0.5 * (from + u1))});
  return true;
}

}  // namespace qm
