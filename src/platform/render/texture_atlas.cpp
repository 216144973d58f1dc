#include "platform/render/texture_atlas.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/background_work.h"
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
  // In a shelf much taller than the block, the height above it is lost along the block's width
  // (a sprite frame beside a tall strip): a shelf of its own is opened instead while the page
  // has room for one.
  const bool wasteful = best && best->height - (size.y + kGutter) > size.y / 2;
  if (wasteful && top_ + size.y <= size_.y) best = nullptr;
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

bool TextureAtlas::large(glm::ivec2 size) const {
  return 2 * std::int64_t(size.x) * size.y >= std::int64_t(pageSize_) * pageSize_;
}

int TextureAtlas::newPage(TextureFilter filter, glm::ivec2 atLeast, bool nextScene) {
  // One gutter more than the nominal size, so that two textures of half the page's height (or
  // width) fit side by side with the gutter between them.
  glm::ivec2 size = glm::max(glm::ivec2(pageSize_ + kGutter), atLeast);
  Page page{backend_.createPage(size, filter), filter, large(atLeast), ShelfPacker(size)};
  page.made = page.lastUsed = frame_;
  page.nextScene = nextScene;
  auto freeSlot = std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return !p.id; });
  if (freeSlot == pages_.end())
    freeSlot = pages_.insert(pages_.end(), page);
  else
    *freeSlot = page;
  return static_cast<int>(freeSlot - pages_.begin());
}

TextureAtlas::Placed TextureAtlas::placeInPages(const Image& image, TextureFilter filter,
                                                bool nextScene) {
  auto write = [&](int index, glm::ivec2 at) {
    Page& page = pages_[index];
    page.lastUsed = frame_;
    backend_.updatePage(page.id, at, image.size, image.rgba.data());
    return Placed{
        AtlasRegion{page.id, glm::u16vec4(at.x, at.y, image.size.x, image.size.y)}, index, {}};
  };
  const bool largeImage = large(image.size);
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
    const Page& page = pages_[i];
    if (page.id && page.open && page.filter == filter && page.large == largeImage &&
        page.nextScene == nextScene)
      if (auto at = pages_[i].packer.allocate(image.size)) return write(i, *at);
  }
  const int index = newPage(filter, image.size, nextScene);
  glm::ivec2 at = pages_[index].packer.allocate(image.size).value_or(glm::ivec2(0));
  return write(index, at);
}

void TextureAtlas::beginFrame() {
  ++frame_;
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
    const Page& page = pages_[i];
    const std::int64_t idle = frame_ - page.lastUsed;
    // What the next scene will show waits for it however long this one lasts.
    if (!page.id || page.nextScene || i == whitePage_ || idle <= kLeftBehindFrames) continue;
    if (idle > kIdleFrames || !page.open || replaced(page)) release(i);
  }
}

bool TextureAtlas::replaced(const Page& page) const {
  if (!page.large) return false;
  return std::any_of(pages_.begin(), pages_.end(), [&](const Page& other) {
    return other.id && other.large && other.made > page.made && other.lastUsed > page.lastUsed;
  });
}

void TextureAtlas::sceneChanged() {
  for (Page& page : pages_) {
    // The pages read ahead for this scene are its own from its start; the rest wait to be drawn.
    page.open = page.nextScene;
    if (page.nextScene) page.lastUsed = frame_;
    page.nextScene = false;
  }
  for (auto& [path, pending] : decoding_) pending.nextScene = false;
  // The next white() places a new block in a page of the new scene, so that the old one can go
  // with the rest of what the last scene left behind.
  white_.reset();
  whitePage_ = -1;
}

// Gives page `page` back to the back end; its textures are placed anew if drawn again.
void TextureAtlas::release(int page) {
  std::erase_if(regions_, [page](const auto& item) { return item.second.page == page; });
  backend_.deletePage(pages_[page].id);
  pages_[page].id = 0;
}

int TextureAtlas::pageCount() const {
  return static_cast<int>(
      std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.id != 0; }));
}

std::size_t TextureAtlas::pageTexels() const {
  std::size_t texels = 0;
  for (const Page& page : pages_)
    if (page.id) texels += std::size_t(page.packer.size().x) * std::size_t(page.packer.size().y);
  return texels;
}

AtlasRegion TextureAtlas::place(const Image& image, TextureFilter filter) {
  return placeInPages(image, filter).region;
}

AtlasRegion TextureAtlas::white() {
  if (!white_) {
    Image block;
    block.size = {4, 4};
    block.rgba.assign(4 * 4 * 4, 255);
    Placed placed = placeInPages(block, TextureFilter::Bilinear);
    white_ = placed.region;
    whitePage_ = placed.page;  // kept while it holds the white block in use
  }
  return *white_;
}

TextureAtlas::Decoded TextureAtlas::decodeFile(const std::string& path) {
  Decoded decoded;
  decoded.ok = readImageFile(path, decoded.premultiplied, decoded.error);
  if (decoded.ok) {
    premultiplyAlpha(decoded.premultiplied);
    decoded.coverage = CoverageGrid(decoded.premultiplied);  // off the main thread when prefetched
  }
  return decoded;
}

void TextureAtlas::prefetch(const Texture* texture, ReadAheadFor whom) {
  if (!texture || !texture->pixels().empty() || regions_.count(texture->id()) ||
      decoding_.count(texture->path()) || unreadable_.count(texture->path()))
    return;
  // A missing file is left to the first draw to report. SDL keeps an error message per thread
  // and frees it only for threads it made itself, so a worker failing on it would leak that.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(texture->path(), ec)) {
    unreadable_.emplace(texture->path(), Decoded{});  // asked about every frame while unseen
    return;
  }
  try {
    // A thread of its own ends with the work, so it gives back what the decoder kept for it.
    auto decode = [path = texture->path()] {
      Decoded decoded = decodeFile(path);
      if (backgroundThreadsAvailable()) releaseDecoderThreadState();
      return decoded;
    };
    decoding_.emplace(texture->path(),
                      Pending{startBackground(std::move(decode)), texture->id(),
                              texture->filterMode(), whom == ReadAheadFor::NextScene});
  } catch (const std::system_error&) {
    // No thread to be had: the picture is read on its first draw, as without the hint.
  }
}

AtlasRegion TextureAtlas::regionOf(const Texture* texture) {
  if (!texture) return white();
  if (auto found = regions_.find(texture->id()); found != regions_.end()) {
    Page& page = pages_[found->second.page];
    page.lastUsed = frame_;
    page.open = true;
    return found->second.region;
  }
  if (undecodable_.count(texture->id())) return white();
  white();  // the white block comes first in a scene's first page
  Decoded decoded;
  if (!texture->pixels().empty()) {
    decoded.premultiplied.size = texture->size();
    decoded.premultiplied.rgba = texture->pixels();
    decoded.ok =
        decoded.premultiplied.rgba.size() == std::size_t(texture->size().x) * texture->size().y * 4;
    if (decoded.ok) {
      premultiplyAlpha(decoded.premultiplied);
      decoded.coverage = CoverageGrid(decoded.premultiplied);
    } else
      logLine("Texture \"" + texture->name() + "\" has the wrong number of pixels");
  } else {
    if (auto failed = unreadable_.find(texture->path());
        failed != unreadable_.end() && !failed->second.error.empty()) {
      decoded = std::move(failed->second);  // read ahead, and found unreadable
      unreadable_.erase(failed);
    } else if (auto pending = decoding_.find(texture->path()); pending != decoding_.end()) {
      decoded = pending->second.result.get();  // waits only when the decode has not finished
      decoding_.erase(pending);
    } else {
      decoded = decodeFile(texture->path());
      ++decodedOnDraw_;
    }
  }
  return store(texture->id(), texture, decoded, texture->filterMode());
}

AtlasRegion TextureAtlas::store(ObjectId texture, const Texture* named, Decoded& decoded,
                                TextureFilter filter, bool nextScene) {
  if (!decoded.ok) {
    if (named && named->pixels().empty())
      logLine("Cannot decode " + named->path() + ": " + decoded.error);
    undecodable_.insert(texture);
    return white();
  }
  white();  // read-ahead uploads come here too: the white block still goes first
  Placed placed = placeInPages(decoded.premultiplied, filter, nextScene);
  placed.coverage = std::move(decoded.coverage);
  ++uploads_;
  return regions_.emplace(texture, std::move(placed)).first->second.region;
}

const CoverageGrid* TextureAtlas::coverageOf(const Texture* texture) const {
  if (!texture) return nullptr;
  auto found = regions_.find(texture->id());
  if (found == regions_.end() || found->second.coverage.empty()) return nullptr;
  return &found->second.coverage;
}

bool TextureAtlas::uploadOneReady() {
  for (auto pending = decoding_.begin(); pending != decoding_.end(); ++pending) {
    if (!backgroundReady(pending->second.result)) continue;
    Decoded decoded = pending->second.result.get();
    const ObjectId texture = pending->second.texture;
    const TextureFilter filter = pending->second.filter;
    const bool nextScene = pending->second.nextScene;
    const std::string path = pending->first;
    decoding_.erase(pending);
    if (!decoded.ok) {
      // Kept for the texture's first draw, which names the file in the log, and never read again.
      unreadable_.insert_or_assign(path, std::move(decoded));
      return false;
    }
    if (regions_.count(texture)) return false;
    store(texture, nullptr, decoded, filter, nextScene);
    return true;
  }
  return false;
}

}  // namespace qm
