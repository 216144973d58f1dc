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
  rasterizer_.beginFrame();
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
    Page& page = pages_[i];
    if (!page.retired || page.lastDrawn >= frame_ - 1) continue;
    std::erase_if(entries_, [i](const auto& item) { return item.second.page == i; });
    backend_.clearPage(page.id);
    page.packer.reset();
    page.retired = false;
  }
}

namespace {
// The largest image a page takes; the rest of the page's side is its gutter.
constexpr int kLargestImage = TextCache::kPageSize - 4;

// Line heights are tried in steps, as the render system asks for them, so that a text that has
// to shrink opens one of a few font sizes.
int roundedDown(int pixels) {
  int step = pixels < 32 ? 2 : pixels < 64 ? 4 : pixels < 128 ? 8 : 16;
  return std::max(TextCache::kMinLinePixels, pixels / step * step);
}
}  // namespace

int TextCache::fittingLinePixels(std::string_view text, int linePixels, float lineSpacing) {
  auto measured = [&](int pixels) {
    glm::ivec2 size(0);
    return rasterizer_.measure(text, pixels, lineSpacing, size) ? size : glm::ivec2(0);
  };
  glm::ivec2 size = measured(linePixels);
  // The width of a text grows about linearly with its line height, a little less at small sizes
  // where glyphs are hinted wider: a few tries settle it.
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (size.x <= 0 || size.y <= 0) return 0;
    if (size.x <= kLargestImage && size.y <= kLargestImage) return linePixels;
    if (linePixels <= kMinLinePixels) break;
    double scale = std::min(double(kLargestImage) / size.x, double(kLargestImage) / size.y);
    int smaller = std::min(linePixels - 1, static_cast<int>(linePixels * scale));
    linePixels = std::min(linePixels - 1, roundedDown(smaller));
    if (linePixels < kMinLinePixels) break;
    size = measured(linePixels);
  }
  rememberTooLarge(text);
  return 0;
}

bool TextCache::knownTooLarge(std::string_view key) const {
  return !tooLarge_.empty() && tooLarge_.find(key) != tooLarge_.end();
}

void TextCache::rememberTooLarge(std::string_view text) {
  if (tooLarge_.size() >= kTooLargeKept) tooLarge_.clear();
  tooLarge_.emplace(key_);
  constexpr int kReports = 4;
  if (tooLargeReported_ < kReports) {
    ++tooLargeReported_;
    logLine("A text is too large to draw at any size: \"" + std::string(text.substr(0, 40)) + "\"" +
            (tooLargeReported_ == kReports ? " (further ones are not reported)" : ""));
  }
}

bool TextCache::placeInCurrentPage(const Image& image, Entry& entry) {
  if (current_ < 0) return false;
  Page& page = pages_[current_];
  auto at = page.packer.allocate(image.size);
  if (!at) return false;
  // The rasteriser draws premultiplied white: every channel is the coverage.
  coverage_.resize(std::size_t(image.size.x) * image.size.y);
  for (std::size_t i = 0; i < coverage_.size(); ++i) coverage_[i] = image.rgba[i * 4 + 3];
  backend_.updatePage(page.id, *at, image.size, coverage_.data());
  entry.region = AtlasRegion{page.id, glm::u16vec4(at->x, at->y, image.size.x, image.size.y)};
  entry.page = current_;
  return true;
}

void TextCache::makeKey(std::string_view text, int linePixels, TextAlignment alignment,
                        float lineSpacing) {
  key_.assign(text);
  key_.push_back('\0');
  char tail[sizeof(int) + sizeof(int) + sizeof(float)];
  int align = static_cast<int>(alignment);
  std::memcpy(tail, &linePixels, sizeof(int));
  std::memcpy(tail + sizeof(int), &align, sizeof(int));
  std::memcpy(tail + 2 * sizeof(int), &lineSpacing, sizeof(float));
  key_.append(tail, sizeof(tail));
}

void TextCache::setKeyLinePixels(std::string_view text, int linePixels) {
  std::memcpy(key_.data() + text.size() + 1, &linePixels, sizeof(int));
}

TextCache::Entry* TextCache::cachedImage() {
  auto found = entries_.find(std::string_view(key_));
  if (found == entries_.end() || pages_[found->second.page].retired) return nullptr;
  found->second.lastUsed = frame_;
  pages_[found->second.page].lastDrawn = frame_;
  return &found->second;
}

namespace {
// The line height next to `pixels` in the steps the render system asks for (2 px below 32,
// then 4, 8 and 16), upwards or downwards.
int nextStep(int pixels, bool up) {
  int below = up ? pixels : pixels - 1;
  int step = below < 32 ? 2 : below < 64 ? 4 : below < 128 ? 8 : 16;
  return up ? pixels + step : pixels - step;
}
}  // namespace

const TextCache::Entry* TextCache::lookupResizing(std::string_view text, int linePixels,
                                                  TextAlignment alignment, float lineSpacing) {
  if (text.empty() || linePixels <= 0) return nullptr;
  makeKey(text, linePixels, alignment, lineSpacing);
  if (const Entry* exact = cachedImage()) return exact;
  // A string has only a few sizes cached, each under a stepped line height: trying the steps
  // nearby is a handful of lookups that allocate nothing.
  for (bool up : {true, false}) {
    for (int pixels = nextStep(linePixels, up);
         up ? pixels <= linePixels * kNearLarger : pixels * kNearSmaller >= linePixels;
         pixels = nextStep(pixels, up)) {
      setKeyLinePixels(text, pixels);
      if (const Entry* near = cachedImage()) return near;
    }
  }
  return lookup(text, linePixels, alignment, lineSpacing);
}

const TextCache::Entry* TextCache::lookup(std::string_view text, int linePixels,
                                          TextAlignment alignment, float lineSpacing) {
  if (text.empty() || linePixels <= 0) return nullptr;
  makeKey(text, linePixels, alignment, lineSpacing);
  auto found = entries_.find(std::string_view(key_));
  if (found != entries_.end() && !pages_[found->second.page].retired) {
    found->second.lastUsed = frame_;
    pages_[found->second.page].lastDrawn = frame_;
    return &found->second;
  }
  if (knownTooLarge(key_)) return nullptr;
  const int drawnPixels = fittingLinePixels(text, linePixels, lineSpacing);
  if (drawnPixels == 0 ||
      !rasterizer_.rasterize(text, drawnPixels, alignment, lineSpacing, scratch_))
    return nullptr;
  ++rasterisedThisFrame_;
  if (scratch_.size.x > kLargestImage || scratch_.size.y > kLargestImage) {
    rememberTooLarge(text);
    return nullptr;
  }
  Entry entry;
  entry.linePixels = drawnPixels;
  entry.lastUsed = frame_;
  if (!placeInCurrentPage(scratch_, entry)) {
    if (current_ >= 0) pages_[current_].retired = true;
    auto fresh =
        std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return !p.retired; });
    if (fresh == pages_.end()) {
      Page page;
      page.id =
          backend_.createPage(glm::ivec2(kPageSize), TextureFilter::Bilinear, PageFormat::Coverage);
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
