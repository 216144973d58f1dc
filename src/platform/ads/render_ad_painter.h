#pragma once
// Paints the test ads with the render system's own back end, after the world's draws of the
// frame: one pixel overlay batch (a second vertex upload and one draw call on the overlays' pixel
// font page). Nothing is drawn while the system has no back end (headless).
#include "platform/ads/ad_painter.h"
#include "platform/render/pixel_overlay.h"

namespace qm {

class RenderAdPainter final : public AdPainter {
 public:
  explicit RenderAdPainter(RenderSystem& render);
  void paint(const AdOverlay& overlay) override;

 private:
  void solid(const AdRect& rect, glm::vec3 color);
  void caption(const char* text, glm::vec2 centre, float texelPixels, glm::vec3 color);

  PixelOverlay overlay_;
};

}  // namespace qm
