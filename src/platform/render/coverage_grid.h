#pragma once
// A coarse map of where a picture is fully transparent, fully opaque or neither, in square blocks
// of texels. A large quad can then leave out the blocks that would draw nothing and draw the
// opaque ones without blending. Each block is judged with a texel of margin on every side, so
// that bilinear filtering anywhere inside the block (which reaches half a texel out) reads only
// texels of the same kind; at the picture's edges the margin stops, as sampling does.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/image_file.h"

namespace qm {

enum class Coverage : std::uint8_t { Transparent, Opaque, Partial };

class CoverageGrid {
 public:
  static constexpr int kBlock = 32;  // texels on a side

  CoverageGrid() = default;
  // From premultiplied RGBA (a transparent texel is all zeros, so it adds nothing under any blend).
  explicit CoverageGrid(const Image& premultiplied);

  bool empty() const { return blocks_.x == 0 || blocks_.y == 0; }
  glm::ivec2 blocks() const { return blocks_; }
  glm::ivec2 texels() const { return texels_; }
  // Block (bx, by), counted from the lower-left texel (row 0 is the picture's bottom).
  Coverage at(int bx, int by) const { return cells_[std::size_t(by) * blocks_.x + bx]; }

 private:
  glm::ivec2 texels_{0}, blocks_{0};
  std::vector<Coverage> cells_;
};

// One axis of a quad cut where its texture coordinate crosses a block edge: the quad's local
// coordinates lo..hi map to the texture coordinate offset + scale * local, which repeats past
// 0..1 (or, with `clamp`, keeps the edge texels there). Each span is a piece in local coordinates
// and the block it samples.
struct BlockSpan {
  float lo, hi;
  int block;
};

// Fills `spans` (in order, from lo to hi) and returns true, or returns false when the axis would
// need more than `maxSpans` pieces or its scale is not positive.
bool splitAtBlocks(float lo, float hi, float offset, float scale, int texels, bool clamp,
                   int maxSpans, std::vector<BlockSpan>& spans);

}  // namespace qm
