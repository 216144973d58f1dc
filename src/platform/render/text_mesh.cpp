/*
 * Registers the text's scene fields and derives from them the line height and anchor point that
 * place its box in the world.
 */
#include "platform/render/text_mesh.h"

namespace qm {

void TextMesh::describe(ClassBuilder<TextMesh>& c) {
  c.field("text", &TextMesh::text_);
  c.field("color", &TextMesh::color_);
  c.field("characterSize", &TextMesh::characterSize_);
  c.field("fontSize", &TextMesh::fontSize_);
  c.field("anchor", &TextMesh::anchor_);
  c.field("alignment", &TextMesh::alignment_);
  c.field("lineSpacing", &TextMesh::lineSpacing_);
  c.field("sortingOrder", &TextMesh::sortingOrder_);
  c.field("shadowColor", &TextMesh::shadowColor_);
  c.field("shadowOffset", &TextMesh::shadowOffset_);
}

float TextMesh::lineHeight() const {
  constexpr int kDefaultFontSize = 13;
  // Zero and negative sizes both take the default: characterSize 1 then gives 1.3 units.
  int size = fontSize_ > 0 ? fontSize_ : kDefaultFontSize;
  return characterSize_ * static_cast<float>(size) / 10.0f;
}

glm::vec2 TextMesh::anchorPivot() const {
  int a = static_cast<int>(anchor_);
  if (a < 0 || a > 8) a = 0;
  int column = a % 3;
  int row = a / 3;
  // Rows count down from the top while y grows upwards, hence the subtraction: anchor 5 is column
  // 2, row 1, so (1, 0.5).
  return {static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f};
}

}  // namespace qm
