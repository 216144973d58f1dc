#include "platform/render/texture_atlas.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/image_file.h"

namespace qm {

namespace {
// Blank texels between regions so that filtering at a region's edge never reads a neighbour.
constexpr int kGutter = 2;
}  // namespace

std::optional<glm::ivec2> ShelfPacker::allocate(glm::ivec2 size) {
  if (size.x > size_.x || size.y > size_.y) return std::nullopt;
  // The gutter keeps a region off its right and upper neighbours; at the page's edge there is no
  // neighbour, so there it may fall off the page. A 1024x512 texture then shares a 1024 page
  // with another instead of needing a page of its own a few texels larger.
  auto fits = [&](const Shelf& shelf) {
    bool topShelf = shelf.y + shelf.height == size_.y;
    return shelf.height >= size.y + (topShelf ? 0 : kGutter) && shelf.used + size.x <= size_.x;
  };
  // The lowest shelf tall enough that still has room, wasting the least height.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_)
    if (fits(shelf) && (!best || shelf.height < best->height)) best = &shelf;
  if (!best) {
    if (top_ + size.y > size_.y) return std::nullopt;
    shelves_.push_back(Shelf{top_, std::min(size.y + kGutter, size_.y - top_), 0});
    top_ += shelves_.back().height;
    best = &shelves_.back();
  }
  glm::ivec2 at{best->used, best->y};
  best->used = std::min(best->used + size.x + kGutter, size_.x);
  return at;
}

void ShelfPacker::reset() {
  shelves_.clear();
  top_ = 0;
}

TextureAtlas::TextureAtlas(RenderBackend& backend, int pageSize)
    : backend_(backend), pageSize_(pageSize) {}

TextureAtlas::Page& TextureAtlas::newPage(TextureFilter filter, glm::ivec2 atLeast) {
  // One gutter more than the nominal size, so that two textures of half the page's height (or
  // width) fit side by side with the gutter between them.
  glm::ivec2 size = glm::max(glm::ivec2(pageSize_ + kGutter), atLeast);
  pages_.push_back(Page{backend_.createPage(size, filter), filter, ShelfPacker(size)});
  return pages_.back();
}

AtlasRegion TextureAtlas::place(const Image& image, TextureFilter filter) {
  for (Page& page : pages_) {
    if (page.filter != filter) continue;
    if (auto at = page.packer.allocate(image.size)) {
      backend_.updatePage(page.id, *at, image.size, image.rgba.data());
      return AtlasRegion{page.id, glm::u16vec4(at->x, at->y, image.size.x, image.size.y)};
    }
  }
  Page& page = newPage(filter, image.size);
  glm::ivec2 at = page.packer.allocate(image.size).value_or(glm::ivec2(0));
  backend_.updatePage(page.id, at, image.size, image.rgba.data());
  return AtlasRegion{page.id, glm::u16vec4(at.x, at.y, image.size.x, image.size.y)};
}

AtlasRegion TextureAtlas::white() {
  if (!white_) {
    Image block;
    block.size = {4, 4};
    block.rgba.assign(4 * 4 * 4, 255);
    white_ = place(block, TextureFilter::Bilinear);
  }
  return *white_;
}

AtlasRegion TextureAtlas::regionOf(const Texture* texture) {
  if (!texture) return white();
  if (auto found = regions_.find(texture->id()); found != regions_.end()) return found->second;
  white();  // page 0 holds the white block first
  Image image;
  bool ready = false;
  if (!texture->pixels().empty()) {
    image.size = texture->size();
    image.rgba = texture->pixels();
    ready = image.rgba.size() == std::size_t(image.size.x) * image.size.y * 4;
    if (!ready) logLine("Texture \"" + texture->name() + "\" has the wrong number of pixels");
  } else {
    std::string error;
    ready = readImageFile(texture->path(), image, error);
    if (!ready) logLine("Cannot decode " + texture->path() + ": " + error);
  }
  AtlasRegion region = white();
  if (ready) {
    premultiplyAlpha(image);
    region = place(image, texture->filterMode());
  }
  regions_.emplace(texture->id(), region);
  return region;
}

}  // namespace qm
