#pragma once
// A back end that draws nothing and records what it was asked for: pages made and written,
// draws issued. For testing the CPU side of drawing without a GL context.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/render_backend.h"

namespace qm::test {

class RecordingBackend final : public RenderBackend {
 public:
  struct Draw {
    PageId page;
    int firstQuad, quadCount;
    bool opaque;
  };

  PageId createPage(glm::ivec2 size, TextureFilter filter, PageFormat format) override {
    pageSizes.push_back(size);
    pageFilters.push_back(filter);
    pageFormats.push_back(format);
    return static_cast<PageId>(pageSizes.size());
  }
  void updatePage(PageId page, glm::ivec2, glm::ivec2 size, const std::uint8_t* texels) override {
    ++updates;
    const int bytes = bytesPerTexel(pageFormats[page - 1]);
    lastUpload.assign(texels, texels + std::size_t(size.x) * size.y * bytes);
  }
  void clearPage(PageId) override { ++clears; }
  void deletePage(PageId page) override { deleted.push_back(page); }
  void beginFrame(glm::ivec2) override {
    draws.clear();
    frameClears = 0;
  }
  void clear(glm::vec4) override { ++frameClears; }
  void uploadVertices(std::span<const SpriteVertex> v) override {
    vertices.assign(v.begin(), v.end());
  }
  void drawQuads(const glm::mat4&, PageId page, int firstQuad, int quadCount,
                 bool opaque) override {
    draws.push_back({page, firstQuad, quadCount, opaque});
  }
  int drawCalls() const override { return static_cast<int>(draws.size()); }
  bool readPixels(std::vector<std::uint8_t>&, glm::ivec2&) override { return false; }

  std::vector<glm::ivec2> pageSizes;
  std::vector<TextureFilter> pageFilters;
  std::vector<PageFormat> pageFormats;
  int updates = 0, clears = 0;
  std::vector<PageId> deleted;           // in the order given back
  std::vector<std::uint8_t> lastUpload;  // the texels of the latest updatePage
  int frameClears = 0;                   // colour clears of the last frame
  std::vector<Draw> draws;
  std::vector<SpriteVertex> vertices;
};

}  // namespace qm::test
