#pragma once
// Draws the ads over the frame the game has just drawn. The ad system calls paint() at the
// render step of every frame in which an ad is on the screen, after the world was drawn.
#include "platform/ads/ad_overlay.h"

namespace qm {

class AdPainter {
 public:
  virtual ~AdPainter() = default;
  virtual void paint(const AdOverlay& overlay) = 0;
};

}  // namespace qm
