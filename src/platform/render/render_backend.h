#pragma once
// The narrow interface between the render system and a graphics API. The render system sorts,
// culls and batches on the CPU; a back end only holds texture pages, takes one vertex upload per
// frame and draws ranges of it. Vertices come in quads (4 per quad: lower-left, lower-right,
// upper-right, upper-left), positions in world units, drawn with premultiplied-alpha blending
// (or none, for draws the caller knows to be opaque).
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/render/texture.h"

namespace qm {

struct SpriteVertex {
  glm::vec3 position{0.0f};  // world units
  glm::vec2 uv{0.0f};        // texture units; repeats (or clamps) inside `rect`
  glm::u16vec4 rect{0};      // the texture's place in its page: x, y, width, height in texels
  glm::u8vec4 color{255};    // premultiplied tint
  glm::u8vec4 flags{0};      // x: 255 clamps instead of repeating; y: 255 keeps alpha (0: additive)
};

using PageId = std::uint32_t;  // 0 is no page

// What a page's texels hold: premultiplied RGBA8, or one byte of coverage that reads as
// (c, c, c, c), premultiplied white, which is all text needs at a quarter of the memory.
enum class PageFormat { Rgba, Coverage };

constexpr int bytesPerTexel(PageFormat format) { return format == PageFormat::Rgba ? 4 : 1; }

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // A texture page of `size` texels, cleared to transparent.
  virtual PageId createPage(glm::ivec2 size, TextureFilter filter,
                            PageFormat format = PageFormat::Rgba) = 0;
  // Replaces a block of a page: texels in the page's format, rows bottom to top.
  virtual void updatePage(PageId page, glm::ivec2 at, glm::ivec2 size,
                          const std::uint8_t* texels) = 0;
  virtual void clearPage(PageId page) = 0;
  // Frees a page's texels; its id may be given to a page made later.
  virtual void deletePage(PageId page) = 0;

  // Starts a frame drawn into `size` pixels; resets the draw-call count.
  virtual void beginFrame(glm::ivec2 size) = 0;
  virtual void clear(glm::vec4 color) = 0;
  // The frame's vertices, once, before its draws.
  virtual void uploadVertices(std::span<const SpriteVertex> vertices) = 0;
  // Draws `quadCount` quads from `firstQuad` of the upload, textured from `page`. `opaque` draws
  // them without blending, replacing what is under them: only for quads whose texels and tint
  // are all fully opaque, where it looks the same as blending and costs a software renderer less.
  virtual void drawQuads(const glm::mat4& viewProjection, PageId page, int firstQuad, int quadCount,
                         bool opaque = false) = 0;
  virtual int drawCalls() const = 0;
  // Waits until everything drawn so far is done (for timings: drivers queue work).
  virtual void finish() {}

  // What has been drawn this frame, RGBA8 rows bottom to top; false when it cannot be read.
  virtual bool readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) = 0;
};

}  // namespace qm
