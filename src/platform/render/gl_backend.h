#pragma once
// The OpenGL ES 3.0 back end: texture pages as GL textures, one vertex buffer streamed per frame,
// one shader that wraps texture coordinates inside an atlas region and blends premultiplied
// alpha (additive sprites keep their colour and give up their alpha). Needs a current GL ES 3.0
// context for its whole life (the window's).
#include <memory>
#include <string>

#include "platform/render/render_backend.h"

namespace qm {

class GlBackend final : public RenderBackend {
 public:
  // Nullptr (with `error`) when the context lacks what the shader needs.
  static std::unique_ptr<GlBackend> create(std::string& error);
  ~GlBackend() override;

  PageId createPage(glm::ivec2 size, TextureFilter filter, PageFormat format) override;
  void updatePage(PageId page, glm::ivec2 at, glm::ivec2 size, const std::uint8_t* texels) override;
  void clearPage(PageId page) override;
  void deletePage(PageId page) override;

  void beginFrame(glm::ivec2 size) override;
  void clear(glm::vec4 color) override;
  void uploadVertices(std::span<const SpriteVertex> vertices) override;
  void drawQuads(const glm::mat4& viewProjection, PageId page, int firstQuad, int quadCount,
                 bool opaque) override;
  int drawCalls() const override { return drawCalls_; }
  void finish() override;
  bool readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;

  // "OpenGL ES 3.2 Mesa 22.3.6" and the like, for logs.
  std::string version() const;

 private:
  GlBackend() = default;
  bool init(std::string& error);
  void ensureIndices(int quads);
  bool buildProgram();
  bool linkProgram(std::string& error);
  void warmUpOneKind();

  struct PageInfo {
    unsigned texture = 0;
    glm::ivec2 size{0};
    PageFormat format = PageFormat::Rgba;  // as stored
    bool expandsCoverage = false;          // a coverage page stored as RGBA (no swizzle)
  };
  std::vector<PageInfo> pages_;  // PageId - 1; texture 0 where a page was deleted
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  bool programFailed_ = false;
  bool swizzles_ = true;  // the context has texture swizzle (every GL ES 3.0 but WebGL 2)
  int viewProjectionLoc_ = -1, pageSizeLoc_ = -1, pageLoc_ = -1;
  int indexedQuads_ = 0;
  std::size_t vboBytes_ = 0;
  glm::ivec2 frameSize_{0};
  int drawCalls_ = 0;
  PageId boundPage_ = 0;
  bool blending_ = true;
  int framesBegun_ = 0;
  int warmedUp_ = 0;  // combinations of state drawn ahead of their first use
  std::vector<std::uint32_t> indexScratch_;
  std::vector<std::uint8_t> expandScratch_;  // coverage as RGBA, for pages that store it so
};

}  // namespace qm
