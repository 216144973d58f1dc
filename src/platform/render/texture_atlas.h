#pragma once
// Packs textures into a few large pages of the back end so that sprites with different textures
// still draw in one call. A texture is decoded and uploaded the first time it is drawn and keeps
// its place for the app run. Page 0 starts with a white block, used where a material has no
// texture. Textures that repeat do so inside their region (the shader wraps), so scrolling
// offsets work in the atlas too.
#include <glm/glm.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/render_backend.h"

namespace qm {

struct Image;

// Where a texture lives: its page and its texels there (x, y, width, height).
struct AtlasRegion {
  PageId page = 0;
  glm::u16vec4 rect{0};
};

// Rectangles in a fixed area, laid left to right in rows ("shelves").
class ShelfPacker {
 public:
  explicit ShelfPacker(glm::ivec2 size) : size_(size) {}
  // The lower-left corner of a free block of `size`, or nothing when it does not fit.
  std::optional<glm::ivec2> allocate(glm::ivec2 size);
  void reset();
  glm::ivec2 size() const { return size_; }

 private:
  struct Shelf {
    int y, height, used;
  };
  glm::ivec2 size_;
  std::vector<Shelf> shelves_;
  int top_ = 0;
};

class TextureAtlas {
 public:
  // A page costs its full size in memory however little of it is used, so pages are small
  // enough that the last one opened wastes little; a texture larger than this gets a page of its
  // own size.
  static constexpr int kDefaultPageSize = 1024;

  explicit TextureAtlas(RenderBackend& backend, int pageSize = kDefaultPageSize);

  // The texture's region, uploading it on first use. A null texture, or one whose file cannot be
  // decoded (logged once), gives the white block.
  AtlasRegion regionOf(const Texture* texture);
  AtlasRegion white();
  // Places an image (premultiplied) in a page of this filter; used by the text cache for nothing
  // else than its own pages, so exposed for tests.
  AtlasRegion place(const Image& premultiplied, TextureFilter filter);
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    PageId id;
    TextureFilter filter;
    ShelfPacker packer;
  };
  Page& newPage(TextureFilter filter, glm::ivec2 atLeast);

  RenderBackend& backend_;
  int pageSize_;
  std::vector<Page> pages_;
  std::optional<AtlasRegion> white_;
  struct IdHash {
    std::size_t operator()(ObjectId id) const {
      return std::hash<std::uint64_t>{}((std::uint64_t(id.generation) << 32) | id.index);
    }
  };
  std::unordered_map<ObjectId, AtlasRegion, IdHash> regions_;
};

}  // namespace qm
