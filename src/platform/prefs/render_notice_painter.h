#pragma once
// Paints the save notice with the render system's own back end, after the frame's other draws:
// a dark strip and the text in capitals of a 5 x 7 pixel font, one pixel overlay batch drawn in
// one call. Nothing is drawn while the system has no back end (headless).
#include "platform/prefs/notice_painter.h"
#include "platform/render/pixel_overlay.h"

namespace qm {

class RenderNoticePainter final : public NoticePainter {
 public:
  explicit RenderNoticePainter(RenderSystem& render);
  void paint(std::string_view text, glm::ivec2 screen) override;

 private:
  PixelOverlay overlay_;
};

}  // namespace qm
