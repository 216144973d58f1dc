#pragma once
// A batch of pixel-font quads drawn over the frame with the render system's own back end, after
// the world's draws: one vertex upload and one draw call on the font's texture page, in screen
// pixels from the bottom-left corner. The overlays that bypass the text system (the test ads, the
// save notice) paint through one each. Nothing is drawn while the system has no back end
// (headless); the page is made on the first batch for a back end and again for each new one.
// The vertex buffer is kept from frame to frame, so a batch allocates only when it outgrows it.
#include <string_view>
#include <vector>

#include "platform/render/render_backend.h"

namespace qm {

class RenderSystem;

class PixelOverlay {
 public:
  explicit PixelOverlay(RenderSystem& render);

  // Starts a new batch, dropping the last one's quads; false while there is no back end to draw
  // on (the batch then stays empty: add nothing to it).
  bool begin();
  // A solid quad from `min` to `max`.
  void solid(glm::vec2 min, glm::vec2 max, glm::vec3 color);
  // A line of capitals from `at` (its bottom-left corner), `texelPixels` screen pixels a font
  // pixel.
  void text(std::string_view letters, glm::vec2 at, float texelPixels, glm::vec3 color);
  // Draws the batch over a screen of `screen` pixels; an empty batch draws nothing.
  void draw(glm::vec2 screen);

 private:
  RenderSystem& render_;
  RenderBackend* backend_ = nullptr;  // the back end that holds page_
  PageId page_ = 0;
  std::vector<SpriteVertex> vertices_;
};

}  // namespace qm
