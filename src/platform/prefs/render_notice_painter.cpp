/*
 * Turns one line of text into coloured quads in screen pixels and draws them in a single call,
 * using the font page both for the letters and for the plain strip behind them. The vertex buffer
 * is a member, refilled on each paint.
 */
#include "platform/prefs/render_notice_painter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/pixel_font.h"
#include "platform/render/render_system.h"

namespace qm {

namespace {

namespace font = pixel_font;

constexpr glm::vec3 kStrip{0.10f, 0.10f, 0.13f};
constexpr glm::vec3 kEdge{0.85f, 0.60f, 0.15f};
constexpr glm::vec3 kInk{1.0f, 1.0f, 1.0f};

}  // namespace

RenderNoticePainter::RenderNoticePainter(RenderSystem& render) : render_(render) {
  vertices_.reserve(4 * 64);
}

void RenderNoticePainter::paint(std::string_view text, glm::ivec2 screen) {
  RenderBackend* backend = render_.backend();
  if (!backend || text.empty()) return;
  // The page belongs to the backend it was uploaded to, so a different backend needs its own
  // upload.
  if (backend != backend_) {
    backend_ = backend;
    page_ = font::uploadPage(*backend);
  }
  vertices_.clear();
  // Letters about 3.5% of the screen's height tall, whole pixels per font pixel, and never
  // wider than the screen.
  const glm::vec2 size(screen);
  // A screen 1080 pixels high gives 5.4, rounded down to 5 screen pixels per font pixel.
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
  // Quads go in back to front: a border one texel wider on each side, the strip, then the letters.
  font::appendQuad(vertices_, stripMin - texel, stripMax + texel, font::kWhiteTexels, kEdge);
  font::appendQuad(vertices_, stripMin, stripMax, font::kWhiteTexels, kStrip);
  font::appendLine(vertices_, text, at, texel, kInk);
  backend->uploadVertices(vertices_);
  // Puts y = 0 at the bottom edge, so the 5% offset above is measured upwards.
  glm::mat4 pixels = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
  backend->drawQuads(pixels, page_, 0, static_cast<int>(vertices_.size() / 4));
}

}  // namespace qm
