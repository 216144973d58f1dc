/*
 * Collects quads in a vertex list and sends them to the back end in one go. Call begin() first and
 * add quads only if it returned true, then draw(); the quads stay until the next begin().
 */
#include "platform/render/pixel_overlay.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/pixel_font.h"
#include "platform/render/render_system.h"

namespace qm {

PixelOverlay::PixelOverlay(RenderSystem& render) : render_(render) { vertices_.reserve(4 * 64); }

bool PixelOverlay::begin() {
  // Cleared first: a batch begun without a back end stays empty, and draws nothing.
  vertices_.clear();
  RenderBackend* backend = render_.backend();
  if (!backend) return false;
  // Page ids belong to the back end that made them, so a different one needs its own upload.
  if (backend != backend_) {
    backend_ = backend;
    page_ = pixel_font::uploadPage(*backend);
  }
  return true;
}

void PixelOverlay::solid(glm::vec2 min, glm::vec2 max, glm::vec3 color) {
  pixel_font::appendQuad(vertices_, min, max, pixel_font::kWhiteTexels, color);
}

void PixelOverlay::text(std::string_view letters, glm::vec2 at, float texelPixels,
                        glm::vec3 color) {
  pixel_font::appendLine(vertices_, letters, at, texelPixels, color);
}

void PixelOverlay::draw(glm::vec2 screen) {
  // Also keeps backend_ from being used while it is still null, before any successful begin().
  if (vertices_.empty()) return;
  backend_->uploadVertices(vertices_);
  glm::mat4 pixels = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
  backend_->drawQuads(pixels, page_, 0, static_cast<int>(vertices_.size() / 4));
}

}  // namespace qm
