#pragma once
// Paints the test ads with the render system's own back end, after the world's draws of the
// frame: a second vertex upload and one draw call on a small texture page of its own (the
// overlays' pixel font and its white block). Nothing is drawn while the system has no back end
// (headless). The painter allocates only when the back end changes.
#include <vector>

#include "platform/ads/ad_painter.h"
#include "platform/render/render_backend.h"

namespace qm {

class RenderSystem;

class RenderAdPainter final : public AdPainter {
 public:
  explicit RenderAdPainter(RenderSystem& render);
  void paint(const AdOverlay& overlay) override;

 private:
  void solid(const AdRect& rect, glm::vec3 color);
  void caption(const char* text, glm::vec2 centre, float texelPixels, glm::vec3 color);

  RenderSystem& render_;
  RenderBackend* backend_ = nullptr;  // the back end that holds page_
  PageId page_ = 0;
  std::vector<SpriteVertex> vertices_;
};

}  // namespace qm
