/*
 * Paints a built-in set of letter shapes into one texture page and builds quads that show them.
 * uploadPage() fills the page once for a back end; after that appendLine() looks up each letter's
 * rectangle with letterTexels() and passes it to appendQuad(). Painting and lookup share the same
 * position formula, so the two must change together.
 */
#include "platform/render/pixel_font.h"

#include <array>
#include <cstring>

namespace qm::pixel_font {

namespace {

using Rows = std::array<const char*, kGlyphHeight>;  // from the top; '#' is lit

// Indexed by letter - 'A', so the order must stay alphabetical. drawGlyph() reads five characters
// of each row.
constexpr std::array<Rows, 26> kLetters{{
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
constexpr int kFirstGlyphX = 8;  // right of the white block

// 8 + 6 * 26 = 164 of the page's 256 columns are taken; a larger table that ran off the page would
// stop the build here.
static_assert(kFirstGlyphX + kGlyphStep * int(kLetters.size()) <= kPageSize.x);

// Index 2 ('C') starts at x = 8 + 6 * 2 = 20. The step is one more than the glyph width, which
// leaves an empty column between neighbours.
glm::u16vec4 glyphTexels(int index) {
  return {static_cast<std::uint16_t>(kFirstGlyphX + kGlyphStep * index), 0, kGlyphWidth,
          kGlyphHeight};
}

// The page's RGBA pixels, bottom row first.
std::vector<std::uint8_t> pagePixels() {
  std::vector<std::uint8_t> rgba(std::size_t(kPageSize.x * kPageSize.y * 4), 0);
  // All four bytes are 255, opaque white, so the vertex colour alone decides the tint.
  auto light = [&](int x, int y) {
    std::memset(&rgba[std::size_t(y * kPageSize.x + x) * 4], 255, 4);
  };
  for (int y = 0; y < kWhiteTexels.w; ++y)
    for (int x = 0; x < kWhiteTexels.z; ++x) light(x, y);
  // The table runs from the top and the page from the bottom: row 0 lands at y = 6, row 6 at y =
  // 0.
  auto drawGlyph = [&](const Rows& rows, int index) {
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int col = 0; col < kGlyphWidth; ++col)
        if (rows[std::size_t(row)][col] == '#')
          light(kFirstGlyphX + kGlyphStep * index + col, kGlyphHeight - 1 - row);  // bottom up
  };
  for (std::size_t i = 0; i < kLetters.size(); ++i) drawGlyph(kLetters[i], static_cast<int>(i));
  return rgba;
}

}  // namespace

// Each call makes another page, so the caller should keep the id for as long as it uses that back
// end.
PageId uploadPage(RenderBackend& backend) {
  PageId page = backend.createPage(kPageSize, TextureFilter::Point);
  std::vector<std::uint8_t> pixels = pagePixels();
  backend.updatePage(page, {0, 0}, kPageSize, pixels.data());
  return page;
}

// Small letters share the capitals' shapes. The zero width returned for anything else is what
// appendLine() tests.
glm::u16vec4 letterTexels(char letter) {
  if (letter >= 'a' && letter <= 'z') return glyphTexels(letter - 'a');
  if (letter >= 'A' && letter <= 'Z') return glyphTexels(letter - 'A');
  return {0, 0, 0, 0};
}

void appendQuad(std::vector<SpriteVertex>& vertices, glm::vec2 min, glm::vec2 max,
                glm::u16vec4 texels, glm::vec3 color) {
  // With alpha fixed at 255 the plain colour is already premultiplied. A channel of 0.2 becomes
  // 51.
  glm::u8vec4 bytes(glm::u8vec3(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f)), 255);
  glm::u8vec4 flags(255, 255, 0, 0);  // clamped, alpha-blended
  // Lower-left, lower-right, upper-right, upper-left: the order the back end expects, matched by
  // `uvs`.
  const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    vertices.push_back(SpriteVertex{glm::vec3(corners[i], 0.0f), uvs[i], texels, bytes, flags});
}

void appendLine(std::vector<SpriteVertex>& vertices, std::string_view text, glm::vec2 at,
                float texelPixels, glm::vec3 color) {
  const glm::vec2 glyphSize = glm::vec2(kGlyphWidth, kGlyphHeight) * texelPixels;
  for (char letter : text) {
    glm::u16vec4 texels = letterTexels(letter);
    if (texels.z > 0) appendQuad(vertices, at, at + glyphSize, texels, color);
    // Advances for skipped characters too, which is how a space gets its width: "A B" at 2 pixels
    // a texel puts quads at x + 0 and x + 24.
    at.x += kGlyphStep * texelPixels;
  }
}

}  // namespace qm::pixel_font
