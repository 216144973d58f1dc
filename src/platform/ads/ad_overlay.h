#pragma once
// Where the ads sit over the game, in screen pixels with the origin at the bottom-left: a
// full-screen ad covers everything and has its close button in the top-right corner; a banner
// is a strip of its own size, centred at the top (or bottom) edge.
#include <glm/glm.hpp>

#include "platform/ads/ad_placement.h"

namespace qm {

struct AdRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  glm::vec2 size() const { return max - min; }
};

struct AdOverlay {
  glm::ivec2 screen{0};
  bool fullScreen = false;
  AdKind fullScreenKind = AdKind::Interstitial;
  AdRect closeButton;
  bool banner = false;
  AdRect bannerArea;
};

// The close button of a full-screen ad: a square of about a tenth of the shorter screen side
// (at least 40 px), a third of its side in from the top-right corner.
inline AdRect closeButtonRect(glm::ivec2 screen) {
  float shorter = static_cast<float>(glm::min(screen.x, screen.y));
  float side = glm::max(40.0f, glm::round(shorter * 0.1f));
  float margin = glm::round(side / 3.0f);
  glm::vec2 topRight(screen);
  return AdRect{topRight - glm::vec2(margin + side), topRight - glm::vec2(margin)};
}

inline AdRect bannerRect(glm::ivec2 screen, AdSize size, AdPosition position) {
  float left = glm::floor((static_cast<float>(screen.x) - static_cast<float>(size.width)) / 2);
  float bottom = position == AdPosition::Top ? static_cast<float>(screen.y - size.height) : 0.0f;
  return AdRect{{left, bottom}, {left + size.width, bottom + size.height}};
}

}  // namespace qm
