#pragma once
// Draws the save notice (save_notice.h) over the frame, after everything else of the frame was
// drawn: one line of text on a dark strip near the bottom edge of the screen.
#include <glm/glm.hpp>
#include <string_view>

namespace qm {

class NoticePainter {
 public:
  virtual ~NoticePainter() = default;
  // `screen` in pixels; called at the render step of every frame in which a notice shows.
  virtual void paint(std::string_view text, glm::ivec2 screen) = 0;
};

}  // namespace qm
