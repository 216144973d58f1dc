#include "platform/render/text_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace qm {

TextCache::TextCache(RenderBackend& backend, TextRasterizer& rasterizer)
    : backend_(backend), rasterizer_(rasterizer) {}

void TextCache::beginFrame() {
  ++frame_;
  rasterisedThisFrame_ = 0;
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
    Page& page = pages_[i];
    if (!page.retired || page.lastDrawn >= frame_ - 1) continue;
    std::erase_if(entries_, [i](const auto& item) { return item.second.page == i; });
    backend_.clearPage(page.id);
    page.packer.reset();
    page.retired = false;
  }
}

bool TextCache::placeInCurrentPage(const Image& image, Entry& entry) {
  if (current_ < 0) return false;
  Page& page = pages_[current_];
  auto at = page.packer.allocate(image.size);
  if (!at) return false;
  backend_.updatePage(page.id, *at, image.size, image.rgba.data());
  entry.region = AtlasRegion{page.id, glm::u16vec4(at->x, at->y, image.size.x, image.size.y)};
  entry.page = current_;
  return true;
}

const TextCache::Entry* TextCache::lookup(std::string_view text, int linePixels,
                                          TextAlignment alignment, float lineSpacing) {
  if (text.empty() || linePixels <= 0) return nullptr;
  key_.assign(text);
  key_.push_back('\0');
  char tail[sizeof(int) + sizeof(int) + sizeof(float)];
  int align = static_cast<int>(alignment);
  std::memcpy(tail, &linePixels, sizeof(int));
  std::memcpy(tail + sizeof(int), &align, sizeof(int));
  std::memcpy(tail + 2 * sizeof(int), &lineSpacing, sizeof(float));
  key_.append(tail, sizeof(tail));

  auto found = entries_.find(std::string_view(key_));
  if (found != entries_.end() && !pages_[found->second.page].retired) {
    found->second.lastUsed = frame_;
    pages_[found->second.page].lastDrawn = frame_;
    return &found->second;
  }
  if (!rasterizer_.rasterize(text, linePixels, alignment, lineSpacing, scratch_)) return nullptr;
  ++rasterisedThisFrame_;
  glm::ivec2 limit(kPageSize - 4);
  if (scratch_.size.x > limit.x || scratch_.size.y > limit.y) {
    if (reportedTooLarge_.find(text) == reportedTooLarge_.end()) {
      reportedTooLarge_.emplace(text);
      logLine("A text is too large to draw: \"" + std::string(text.substr(0, 40)) + "\"");
    }
    return nullptr;
  }
  Entry entry;
  entry.linePixels = linePixels;
  entry.lastUsed = frame_;
  if (!placeInCurrentPage(scratch_, entry)) {
    if (current_ >= 0) pages_[current_].retired = true;
    auto fresh =
        std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return !p.retired; });
    if (fresh == pages_.end()) {
      Page page;
      page.id = backend_.createPage(glm::ivec2(kPageSize), TextureFilter::Bilinear);
      pages_.push_back(page);
      fresh = pages_.end() - 1;
    }
    current_ = static_cast<int>(fresh - pages_.begin());
    if (!placeInCurrentPage(scratch_, entry)) return nullptr;
  }
  pages_[entry.page].lastDrawn = frame_;
  if (found != entries_.end()) {
    found->second = entry;
    return &found->second;
  }
  return &entries_.emplace(key_, entry).first->second;
}

}  // namespace qm
