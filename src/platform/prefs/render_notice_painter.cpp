#include "platform/prefs/render_notice_painter.h"

#include <array>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_system.h"

namespace qm {

namespace {

// A 5 x 7 pixel font of the capitals, rows from the top; '#' is lit.
constexpr std::array<std::array<const char*, 7>, 26> kLetters{{
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
}};

constexpr int kGlyphW = 5, kGlyphH = 7, kGlyphStep = 6, kFirstGlyphX = 8;
constexpr glm::ivec2 kPageSize{256, 8};
constexpr glm::u16vec4 kWhiteTexels{0, 0, 4, 4};

constexpr glm::vec3 kStrip{0.10f, 0.10f, 0.13f};
constexpr glm::vec3 kEdge{0.85f, 0.60f, 0.15f};
constexpr glm::vec3 kInk{1.0f, 1.0f, 1.0f};

int letterIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;  // a space, or a sign the font lacks
}

glm::u16vec4 letterTexels(int index) {
  return {static_cast<std::uint16_t>(kFirstGlyphX + kGlyphStep * index), 0, kGlyphW, kGlyphH};
}

std::vector<std::uint8_t> pagePixels() {
  std::vector<std::uint8_t> rgba(std::size_t(kPageSize.x * kPageSize.y * 4), 0);
  auto light = [&](int x, int y) {
    std::memset(&rgba[std::size_t((y * kPageSize.x + x) * 4)], 255, 4);
  };
  for (int y = 0; y < kWhiteTexels.w; ++y)
    for (int x = 0; x < kWhiteTexels.z; ++x) light(x, y);
  for (std::size_t i = 0; i < kLetters.size(); ++i)
    for (int row = 0; row < kGlyphH; ++row)
      for (int col = 0; col < kGlyphW; ++col)
        if (kLetters[i][std::size_t(row)][col] == '#')
          light(kFirstGlyphX + kGlyphStep * static_cast<int>(i) + col, kGlyphH - 1 - row);
  return rgba;
}

}  // namespace

RenderNoticePainter::RenderNoticePainter(RenderSystem& render) : render_(render) {
  vertices_.reserve(4 * 64);
}

void RenderNoticePainter::quad(glm::vec2 min, glm::vec2 max, glm::u16vec4 texels, glm::vec3 color) {
  glm::u8vec4 bytes(glm::u8vec3(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f)), 255);
  glm::u8vec4 flags(255, 255, 0, 0);  // clamped, alpha-blended
  const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(SpriteVertex{glm::vec3(corners[i], 0.0f), uvs[i], texels, bytes, flags});
}

void RenderNoticePainter::paint(std::string_view text, glm::ivec2 screen) {
  RenderBackend* backend = render_.backend();
  if (!backend || text.empty()) return;
  if (backend != backend_) {
    backend_ = backend;
    page_ = backend->createPage(kPageSize, TextureFilter::Point);
    std::vector<std::uint8_t> pixels = pagePixels();
    backend->updatePage(page_, {0, 0}, kPageSize, pixels.data());
  }
  vertices_.clear();
  // Letters about 3.5% of the screen's height tall, whole pixels per font pixel, and never
  // wider than the screen.
  const glm::vec2 size(screen);
  float texel = glm::max(1.0f, glm::floor(size.y / 200.0f));
  float textWidth = (static_cast<float>(text.size()) * kGlyphStep - 1) * texel;
  while (texel > 1.0f && textWidth > size.x * 0.9f) {
    texel -= 1.0f;
    textWidth = (static_cast<float>(text.size()) * kGlyphStep - 1) * texel;
  }
  const float pad = 4.0f * texel;
  glm::vec2 at(glm::round((size.x - textWidth) / 2.0f), glm::round(size.y * 0.05f));
  glm::vec2 stripMin = at - pad, stripMax = at + glm::vec2(textWidth, kGlyphH * texel) + pad;
  quad(stripMin - texel, stripMax + texel, kWhiteTexels, kEdge);
  quad(stripMin, stripMax, kWhiteTexels, kStrip);
  for (char c : text) {
    if (int index = letterIndex(c); index >= 0)
      quad(at, at + glm::vec2(kGlyphW, kGlyphH) * texel, letterTexels(index), kInk);
    at.x += kGlyphStep * texel;
  }
  backend->uploadVertices(vertices_);
  glm::mat4 pixels = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
  backend->drawQuads(pixels, page_, 0, static_cast<int>(vertices_.size() / 4));
}

}  // namespace qm
