#pragma once
// Paints the save notice with the render system's own back end, after the frame's other draws:
// a dark strip and the text in capitals of a 5 x 7 pixel font, from a small texture page of its
// own, in one draw call. Nothing is drawn while the system has no back end (headless). The
// painter allocates only when the back end changes.
#include <vector>

#include "platform/prefs/notice_painter.h"
#include "platform/render/render_backend.h"

namespace qm {

class RenderSystem;

class RenderNoticePainter final : public NoticePainter {
 public:
  explicit RenderNoticePainter(RenderSystem& render);
  void paint(std::string_view text, glm::ivec2 screen) override;

 private:
  RenderSystem& render_;
  RenderBackend* backend_ = nullptr;  // the back end that holds page_
  PageId page_ = 0;
  std::vector<SpriteVertex> vertices_;
};

}  // namespace qm
