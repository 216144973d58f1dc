#include "platform/ads/render_ad_painter.h"

#include <array>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "platform/render/render_system.h"

namespace qm {

namespace {

// A 5 x 7 pixel font for the captions, rows from the top; '#' is lit.
struct Glyph {
  char letter;
  std::array<const char*, 7> rows;
};
constexpr std::array<Glyph, 8> kGlyphs{{
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
}};
// The close button's cross, drawn like a letter.
constexpr Glyph kCross{'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}};

constexpr int kGlyphW = 5, kGlyphH = 7, kGlyphStep = 6, kFirstGlyphX = 8;
constexpr glm::ivec2 kPageSize{64, 8};
constexpr glm::u16vec4 kWhiteTexels{0, 0, 4, 4};

glm::u16vec4 glyphTexels(int index) {
  return {static_cast<std::uint16_t>(kFirstGlyphX + kGlyphStep * index), 0, kGlyphW, kGlyphH};
}

int glyphIndex(char letter) {
  for (std::size_t i = 0; i < kGlyphs.size(); ++i)
    if (kGlyphs[i].letter == letter) return static_cast<int>(i);
  return letter == 'X' ? static_cast<int>(kGlyphs.size()) : -1;
}

std::vector<std::uint8_t> pagePixels() {
  std::vector<std::uint8_t> rgba(std::size_t(kPageSize.x * kPageSize.y * 4), 0);
  auto light = [&](int x, int y) {
    std::memset(&rgba[std::size_t((y * kPageSize.x + x) * 4)], 255, 4);
  };
  for (int y = 0; y < kWhiteTexels.w; ++y)
    for (int x = 0; x < kWhiteTexels.z; ++x) light(x, y);
  auto drawGlyph = [&](const Glyph& glyph, int index) {
    for (int row = 0; row < kGlyphH; ++row)
      for (int col = 0; col < kGlyphW; ++col)
        if (glyph.rows[std::size_t(row)][col] == '#')
          light(kFirstGlyphX + kGlyphStep * index + col, kGlyphH - 1 - row);  // rows bottom up
  };
  for (std::size_t i = 0; i < kGlyphs.size(); ++i) drawGlyph(kGlyphs[i], static_cast<int>(i));
  drawGlyph(kCross, static_cast<int>(kGlyphs.size()));
  return rgba;
}

constexpr glm::vec3 kDimmer{0.09f, 0.10f, 0.14f};
constexpr glm::vec3 kCard{0.98f, 0.78f, 0.16f};
constexpr glm::vec3 kInk{0.12f, 0.12f, 0.16f};
constexpr glm::vec3 kCloseFace{0.25f, 0.25f, 0.30f};
constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kBannerFace{0.10f, 0.55f, 0.60f};
constexpr glm::vec3 kBannerEdge{0.05f, 0.30f, 0.34f};

}  // namespace

RenderAdPainter::RenderAdPainter(RenderSystem& render) : render_(render) {
  vertices_.reserve(4 * 64);
}

void RenderAdPainter::quad(const AdRect& rect, glm::u16vec4 texels, glm::vec3 color) {
  glm::u8vec4 bytes(glm::u8vec3(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f)), 255);
  glm::u8vec4 flags(255, 255, 0, 0);  // clamped, alpha-blended
  const glm::vec2 corners[4] = {
      rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(SpriteVertex{glm::vec3(corners[i], 0.0f), uvs[i], texels, bytes, flags});
}

void RenderAdPainter::solid(const AdRect& rect, glm::vec3 color) {
  quad(rect, kWhiteTexels, color);
}

void RenderAdPainter::caption(const char* text, glm::vec2 centre, float texelPixels,
                              glm::vec3 color) {
  std::string_view letters = text;
  float width = (static_cast<float>(letters.size()) * kGlyphStep - 1) * texelPixels;
  glm::vec2 at = glm::round(centre - glm::vec2(width, kGlyphH * texelPixels) / 2.0f);
  for (char letter : letters) {
    int index = glyphIndex(letter);
    if (index >= 0)
      quad(AdRect{at, at + glm::vec2(kGlyphW, kGlyphH) * texelPixels}, glyphTexels(index), color);
    at.x += kGlyphStep * texelPixels;
  }
}

void RenderAdPainter::paint(const AdOverlay& overlay) {
  RenderBackend* backend = render_.backend();
  if (!backend) return;
  if (backend != backend_) {
    backend_ = backend;
    page_ = backend->createPage(kPageSize, TextureFilter::Point);
    std::vector<std::uint8_t> pixels = pagePixels();
    backend->updatePage(page_, {0, 0}, kPageSize, pixels.data());
  }
  vertices_.clear();
  glm::vec2 screen(overlay.screen);
  if (overlay.banner) {
    const AdRect& strip = overlay.bannerArea;
    solid(strip, kBannerEdge);
    solid(AdRect{strip.min + 2.0f, strip.max - 2.0f}, kBannerFace);
    caption("TEST AD", (strip.min + strip.max) / 2.0f, 4.0f, kWhite);
  }
  if (overlay.fullScreen) {
    solid(AdRect{{0, 0}, screen}, kDimmer);
    AdRect card{screen * glm::vec2(0.2f, 0.25f), screen * glm::vec2(0.8f, 0.75f)};
    solid(card, kCard);
    float texel = glm::max(2.0f, glm::floor(card.size().y / 40.0f));
    const char* title = overlay.fullScreenKind == AdKind::RewardedVideo ? "TEST VIDEO" : "TEST AD";
    caption(title, (card.min + card.max) / 2.0f, texel, kInk);
    const AdRect& close = overlay.closeButton;
    solid(close, kCloseFace);
    caption("X", (close.min + close.max) / 2.0f, glm::max(1.0f, glm::floor(close.size().y / 12.0f)),
            kWhite);
  }
  if (vertices_.empty()) return;
  backend->uploadVertices(vertices_);
  glm::mat4 pixels = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
  backend->drawQuads(pixels, page_, 0, static_cast<int>(vertices_.size() / 4));
}

}  // namespace qm
