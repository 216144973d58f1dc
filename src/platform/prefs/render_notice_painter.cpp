#include "platform/prefs/render_notice_painter.h"

#include "platform/render/pixel_font.h"

namespace qm {

namespace {

namespace font = pixel_font;

constexpr glm::vec3 kStrip{0.10f, 0.10f, 0.13f};
constexpr glm::vec3 kEdge{0.85f, 0.60f, 0.15f};
constexpr glm::vec3 kInk{1.0f, 1.0f, 1.0f};

}  // namespace

RenderNoticePainter::RenderNoticePainter(RenderSystem& render) : overlay_(render) {}

void RenderNoticePainter::paint(std::string_view text, glm::ivec2 screen) {
  // No page is made for an empty text.
  if (text.empty() || !overlay_.begin()) return;
  // Letters about 3.5% of the screen's height tall, whole pixels per font pixel, and never
  // wider than the screen.
  const glm::vec2 size(screen);
  float texel = glm::max(1.0f, glm::floor(size.y / 200.0f));
  float textWidth = font::lineWidth(text.size()) * texel;
  while (texel > 1.0f && textWidth > size.x * 0.9f) {
    texel -= 1.0f;
    textWidth = font::lineWidth(text.size()) * texel;
  }
  const float pad = 4.0f * texel;
  glm::vec2 at(glm::round((size.x - textWidth) / 2.0f), glm::round(size.y * 0.05f));
  glm::vec2 stripMin = at - pad,
            stripMax = at + glm::vec2(textWidth, font::kGlyphHeight * texel) + pad;
  overlay_.solid(stripMin - texel, stripMax + texel, kEdge);
  overlay_.solid(stripMin, stripMax, kStrip);
  overlay_.text(text, at, texel, kInk);
  overlay_.draw(size);
}

}  // namespace qm
