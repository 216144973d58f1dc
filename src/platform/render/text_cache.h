#pragma once
// Rasterised strings, kept so that a steady frame rasterises nothing: each distinct (text, line
// height, alignment, spacing) is drawn once into a text page of the back end and reused while it
// is on screen. Counters that change every frame make new strings all the time, so pages are
// recycled: when the current page is full it is retired, strings still in use are drawn again
// into a fresh page as they are next needed, and a retired page is wiped once a whole frame has
// passed without it being drawn from. Pages hold one byte of coverage a texel. A string too large
// for a page at the line height asked for is drawn at the largest line height that fits, and scaled
// up on screen. A text whose size is changing from frame to frame (a scale tween) can borrow the
// image of the same string at a near size, drawn scaled, so that growing or shrinking rasterises
// a few sizes rather than one a frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/render_backend.h"
#include "platform/render/text_rasterizer.h"
#include "platform/render/texture_atlas.h"

namespace qm {

class TextCache {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kBytesPerTexel = bytesPerTexel(PageFormat::Coverage);

  // The smallest line height a text is drawn at to make it fit a page.
  static constexpr int kMinLinePixels = 6;
  // How far a borrowed image's line height may be from the one asked for: a larger image drawn
  // smaller stays sharp down to half its size, a smaller one drawn larger soon blurs.
  static constexpr float kNearLarger = 2.0f;
  static constexpr float kNearSmaller = 1.25f;

  struct Entry {
    AtlasRegion region;
    int linePixels = 0;  // the line height the image was drawn at (less than asked when it had
                         // to shrink to fit a page)
    int page = -1;       // index into pages_
    std::int64_t lastUsed = 0;
  };

  TextCache(RenderBackend& backend, TextRasterizer& rasterizer);

  // Call once per frame before lookups; counts the rasteriser's frames too.
  void beginFrame();
  // The string's image, rasterising it on a miss; nullptr when there is nothing to draw.
  const Entry* lookup(std::string_view text, int linePixels, TextAlignment alignment,
                      float lineSpacing);
  // As lookup(), for a text that is changing size: the image at `linePixels` if there is one,
  // else the one of the same string nearest in size above it within kNearLarger, else the one
  // nearest below it within kNearSmaller, else a new one rasterised at `linePixels`.
  const Entry* lookupResizing(std::string_view text, int linePixels, TextAlignment alignment,
                              float lineSpacing);

  // Strings rasterised since the last beginFrame().
  int rasterisedThisFrame() const { return rasterisedThisFrame_; }
  std::size_t size() const { return entries_.size(); }
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    PageId id = 0;
    ShelfPacker packer{glm::ivec2(kPageSize)};
    bool retired = false;
    std::int64_t lastDrawn = 0;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Fills key_ with the string's key; setKeyLinePixels() then rewrites only its line height.
  void makeKey(std::string_view text, int linePixels, TextAlignment alignment, float lineSpacing);
  void setKeyLinePixels(std::string_view text, int linePixels);
  // The cached image under key_, marked as drawn this frame; nullptr if none is drawable.
  Entry* cachedImage();
  bool placeInCurrentPage(const Image& image, Entry& entry);
  // The line height, at most `linePixels`, at which `text` fits a page; 0 when none does.
  int fittingLinePixels(std::string_view text, int linePixels, float lineSpacing);
  bool knownTooLarge(std::string_view key) const;
  void rememberTooLarge(std::string_view text);

  RenderBackend& backend_;
  TextRasterizer& rasterizer_;
  std::vector<Page> pages_;
  int current_ = -1;
  std::int64_t frame_ = 0;
  int rasterisedThisFrame_ = 0;
  std::string key_;  // reused so that a hit allocates nothing
  Image scratch_;
  std::vector<std::uint8_t> coverage_;  // scratch_'s alpha, as a coverage page takes it
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
  // Keys of strings too large for a page even at the smallest line height, so that they are not
  // measured again every frame; bounded, so a changing counter cannot make it grow for ever.
  static constexpr std::size_t kTooLargeKept = 64;
  std::unordered_set<std::string, Hash, std::equal_to<>> tooLarge_;
  int tooLargeReported_ = 0;  // log lines given, up to a few
};

}  // namespace qm
