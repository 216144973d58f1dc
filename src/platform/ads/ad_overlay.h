#pragma once
// Where the ads sit over the game, in screen pixels with the origin at the bottom-left: a
// full-screen ad dims everything and has its picture and its close button (top right) inside
// the safe area; a banner is a strip of its own size, centred at the safe area's top (or
// bottom) edge.
#include <glm/glm.hpp>

#include "platform/ads/ad_placement.h"
#include "platform/core/app_host.h"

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
  AdRect card;  // the full-screen ad's own picture, over a dimmed screen
  AdRect closeButton;
  bool banner = false;
  AdRect bannerArea;
};

// The part of the screen nothing hides (a cut-out, a home bar), in the same pixels.
inline AdRect safeFrame(glm::ivec2 screen, SafeAreaInsets insets) {
  return AdRect{glm::vec2(insets.left, insets.bottom),
                glm::vec2(screen) - glm::vec2(insets.right, insets.top)};
}

// The close button of a full-screen ad: a square of 13% of the shorter screen side (a
// fingertip's 48 dp on a phone 400 dp tall, with room to spare; at least 40 px), a third of its
// side in from the top-right corner of the safe area, so that no cut-out hides any of it.
inline AdRect closeButtonRect(glm::ivec2 screen, SafeAreaInsets insets = {}) {
  float shorter = static_cast<float>(glm::min(screen.x, screen.y));
  float side = glm::max(40.0f, glm::round(shorter * 0.13f));
  float margin = glm::round(side / 3.0f);
  glm::vec2 topRight = safeFrame(screen, insets).max;
  return AdRect{topRight - glm::vec2(margin + side), topRight - glm::vec2(margin)};
}

// The full-screen ad's picture: the middle of the safe area, three fifths wide and half high.
inline AdRect adCardRect(glm::ivec2 screen, SafeAreaInsets insets = {}) {
  AdRect safe = safeFrame(screen, insets);
  return AdRect{safe.min + safe.size() * glm::vec2(0.2f, 0.25f),
                safe.min + safe.size() * glm::vec2(0.8f, 0.75f)};
}

// A banner of its own size, centred on the safe area's top (or bottom) edge.
inline AdRect bannerRect(glm::ivec2 screen, AdSize size, AdPosition position,
                         SafeAreaInsets insets = {}) {
  AdRect safe = safeFrame(screen, insets);
  float left = glm::floor(safe.min.x + (safe.size().x - static_cast<float>(size.width)) / 2);
  float bottom =
      position == AdPosition::Top ? safe.max.y - static_cast<float>(size.height) : safe.min.y;
  return AdRect{{left, bottom}, {left + size.width, bottom + size.height}};
}

}  // namespace qm
