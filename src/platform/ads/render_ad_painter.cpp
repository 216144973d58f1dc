/*
 * Paints test ads as flat rectangles and pixel-font captions through overlay_. Each paint() opens
 * the overlay, adds the banner and then the full-screen ad, whichever are showing, and ends with a
 * single draw. Positions come ready-made in the AdOverlay; only text sizes and the banner's border
 * are worked out here.
 */
#include "platform/ads/render_ad_painter.h"

#include <string_view>

#include "platform/render/pixel_font.h"

namespace qm {

namespace {

namespace font = pixel_font;

constexpr glm::vec3 kDimmer{0.09f, 0.10f, 0.14f};
constexpr glm::vec3 kCard{0.98f, 0.78f, 0.16f};
constexpr glm::vec3 kInk{0.12f, 0.12f, 0.16f};
constexpr glm::vec3 kCloseFace{0.25f, 0.25f, 0.30f};
constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kBannerFace{0.10f, 0.55f, 0.60f};
constexpr glm::vec3 kBannerEdge{0.05f, 0.30f, 0.34f};

}  // namespace

RenderAdPainter::RenderAdPainter(RenderSystem& render) : overlay_(render) {}

void RenderAdPainter::solid(const AdRect& rect, glm::vec3 color) {
  overlay_.solid(rect.min, rect.max, color);
}

// Centres the text by its measured size, then rounds the corner so that it starts on a whole
// pixel.
void RenderAdPainter::caption(const char* text, glm::vec2 centre, float texelPixels,
                              glm::vec3 color) {
  std::string_view letters = text;
  float width = font::lineWidth(letters.size()) * texelPixels;
  glm::vec2 at = glm::round(centre - glm::vec2(width, font::kGlyphHeight * texelPixels) / 2.0f);
  overlay_.text(letters, at, texelPixels, color);
}

void RenderAdPainter::paint(const AdOverlay& overlay) {
  if (!overlay_.begin()) return;
  glm::vec2 screen(overlay.screen);
  if (overlay.banner) {
    const AdRect& strip = overlay.bannerArea;
    solid(strip, kBannerEdge);
    // Inset by 2 pixels a side, so a 320 x 50 strip keeps a border around a 316 x 46 face.
    solid(AdRect{strip.min + 2.0f, strip.max - 2.0f}, kBannerFace);
    caption("TEST AD", (strip.min + strip.max) / 2.0f, 4.0f, kWhite);
  }
  if (overlay.fullScreen) {
    solid(AdRect{{0, 0}, screen}, kDimmer);
    const AdRect& card = overlay.card;
    solid(card, kCard);
    // Whole texels, about a fortieth of the card's height: 540 pixels give 13, and 60 would give 1
    // but are raised to 2.
    float texel = glm::max(2.0f, glm::floor(card.size().y / 40.0f));
    const char* title = overlay.fullScreenKind == AdKind::RewardedVideo ? "TEST VIDEO" : "TEST AD";
    caption(title, (card.min + card.max) / 2.0f, texel, kInk);
    const AdRect& close = overlay.closeButton;
    solid(close, kCloseFace);
    caption("X", (close.min + close.max) / 2.0f, glm::max(1.0f, glm::floor(close.size().y / 12.0f)),
            kWhite);
  }
  overlay_.draw(screen);
}

}  // namespace qm
