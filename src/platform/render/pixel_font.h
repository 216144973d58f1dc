#pragma once
// A 5 x 7 pixel font of the capitals, on a small texture page of its own, for the
// overlays that draw straight to the back end without the text system (the test ads, the save
// notice). Texel rectangles are (x, y, width, height) on that page; the page's corner holds a
// white block for solid quads.
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/render/render_backend.h"

namespace qm::pixel_font {

constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kGlyphStep = 6;  // font pixels
constexpr glm::ivec2 kPageSize{256, 8};
constexpr glm::u16vec4 kWhiteTexels{0, 0, 4, 4};

// Makes the font's page on `backend` and fills it; the page lives as long as the back end.
PageId uploadPage(RenderBackend& backend);

// Where a letter lies on the page, or an empty rectangle for a space or a sign the font lacks.
glm::u16vec4 letterTexels(char letter);

// Width in font pixels of a line of `length` letters.
inline float lineWidth(std::size_t length) { return static_cast<float>(length) * kGlyphStep - 1; }

// Appends a quad from `min` to `max` (pixels) showing `texels` tinted by `color`, clamped and
// alpha-blended, as the overlays draw.
void appendQuad(std::vector<SpriteVertex>& vertices, glm::vec2 min, glm::vec2 max,
                glm::u16vec4 texels, glm::vec3 color);

// Appends the letters of `text` from `at` (bottom-left, pixels), `texelPixels` screen pixels a
// font pixel.
void appendLine(std::vector<SpriteVertex>& vertices, std::string_view text, glm::vec2 at,
                float texelPixels, glm::vec3 color);

}  // namespace qm::pixel_font
