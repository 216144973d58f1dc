#pragma once
// A line (or lines, split at '\n') of text drawn in the world, in the system's sans-serif font.
// Its height: one line is characterSize * fontSize / 10 world units tall before the object's
// scale (fontSize 0 means 13), so characterSize 0.1 and fontSize 10 give a 0.1-unit line.
// The anchor says which point of the text box sits on the object's position.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace qm {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class TextAlignment { Left = 0, Center, Right };

class TextMesh : public Component {
  QM_CLASS(TextMesh)
 public:
  // Scene fields: text, color, characterSize, fontSize, anchor (0-8 as above), alignment
  // (0 left, 1 centre, 2 right), lineSpacing, sortingOrder, shadowColor, shadowOffset.
  static void describe(ClassBuilder<TextMesh>& c);

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 color) { color_ = color; }
  float characterSize() const { return characterSize_; }
  void setCharacterSize(float size) { characterSize_ = size; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }
  TextAnchor anchor() const { return anchor_; }
  void setAnchor(TextAnchor anchor) { anchor_ = anchor; }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  // A copy of the text drawn under it in this colour, `shadowOffset` line heights aside (x to
  // the right, y up), so that it stands out from whatever is behind it. None while the
  // colour's alpha is 0.
  glm::vec4 shadowColor() const { return shadowColor_; }
  void setShadowColor(glm::vec4 color) { shadowColor_ = color; }
  glm::vec2 shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(glm::vec2 offset) { shadowOffset_ = offset; }

  // World units of one line's height before the transform's scale.
  float lineHeight() const;
  // The anchor as a fraction of the text box from its lower-left corner ((0,1) is upper left).
  glm::vec2 anchorPivot() const;

  // Drawing's bookkeeping, not a scene field: records the line height the text covers on screen
  // this frame and returns the one recorded when it was last drawn (0 before its first frame),
  // so that a text being scaled can be told from one at rest.
  float swapShownLinePixels(float linePixels) const {
    float before = shownLinePixels_;
    shownLinePixels_ = linePixels;
    return before;
  }

 private:
  std::string text_;
  glm::vec4 color_{1.0f};
  float characterSize_ = 1.0f;
  int fontSize_ = 0;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  TextAlignment alignment_ = TextAlignment::Left;
  float lineSpacing_ = 1.0f;
  int sortingOrder_ = 0;
  glm::vec4 shadowColor_{0.0f};
  glm::vec2 shadowOffset_{0.05f, -0.07f};
  mutable float shownLinePixels_ = 0.0f;
};

}  // namespace qm
