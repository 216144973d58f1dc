#pragma once
// Packs textures into a few large pages of the back end so that sprites with different textures
// still draw in one call. A texture is decoded and uploaded the first time it is drawn, unless a
// prefetch() had it decoded and uploadOneReady() placed it before that. A scene's first page
// starts with a white block, used where a material has no texture. Textures that repeat do so
// inside their region (the shader wraps), so scrolling offsets work in the atlas too.
// Pages are given back to the back end when nothing was drawn from them for a while: after
// kIdleFrames frames, or after kLeftBehindFrames for a page that only a scene left behind drew
// from or a page of large textures once a newer one has been drawn from (a world look left
// behind: the next look's page, read ahead while this one still shows, replaces it when it shows,
// not when it is made). Their textures are decoded again if they come back (a prefetch() ahead
// of their return reads them off the main thread). Frames are counted by beginFrame(), which the
// render system calls every drawn frame; without it pages are kept for the atlas's life. So that
// a scene's pages do go idle as a whole, sceneChanged() closes every page to new textures until
// something in it is drawn again: the next scene's textures do not fill the holes of pages only
// the last one drew from. Pictures read ahead for the next scene go to pages of their own, which
// take nothing else and are kept however long the scene before it lasts; when it comes they are
// its pages, open and counted from its start: neither scene fills the other's holes, so the
// pages of the one left behind go as a whole. A region is valid for the frame it was asked for: a
// page drawn from in a frame is never given back in that frame.
#include <future>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/coverage_grid.h"
#include "platform/render/image_file.h"
#include "platform/render/read_ahead_for.h"
#include "platform/render/render_backend.h"

namespace qm {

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

  static constexpr int kIdleFrames = 600;
  // A page closed by a scene change and not drawn from since goes sooner: the scene that drew
  // from it is gone, and the next one's pictures would otherwise pile up on top of it. So does a
  // page of large textures once a newer one is drawn from (the next world look came in).
  static constexpr int kLeftBehindFrames = 60;

  explicit TextureAtlas(RenderBackend& backend, int pageSize = kDefaultPageSize);

  // Once per drawn frame, before its lookups: gives back the pages idle for too long.
  void beginFrame();
  // Another scene is on screen: pages take no new textures until one of theirs is drawn again,
  // the pages read ahead for it become its own, and the white block moves to a page of the new
  // scene.
  void sceneChanged();

  // The texture's region, uploading it on first use. A null texture, or one whose file cannot be
  // decoded (logged once), gives the white block.
  AtlasRegion regionOf(const Texture* texture);
  // Starts decoding the texture's file on a thread of its own, so that its first regionOf()
  // only uploads it (a decode of a large picture takes longer than a frame). For textures that
  // are about to be drawn for the first time; one already placed, already on its way or made
  // from pixels is left alone. The decoded picture is held until the texture is first drawn.
  void prefetch(const Texture* texture, ReadAheadFor whom = ReadAheadFor::ThisScene);
  // Uploads one prefetched picture whose decode has finished, so that the frame that first draws
  // it finds it in place; a frame that has nothing else to do calls it. False when none is ready.
  bool uploadOneReady();
  // Prefetched pictures not placed yet, decoded or on their way: each holds its pixels.
  int picturesInFlight() const { return static_cast<int>(decoding_.size()); }
  AtlasRegion white();
  // Where the texture is transparent or opaque, once it is placed (regionOf); nullptr before, or
  // for the white block and pictures that failed to decode. Valid while its region is.
  const CoverageGrid* coverageOf(const Texture* texture) const;
  // Places an image (premultiplied) in a page of this filter; used by the text cache for nothing
  // else than its own pages, so exposed for tests.
  AtlasRegion place(const Image& premultiplied, TextureFilter filter);
  // Pages held now, and the texels they hold.
  int pageCount() const;
  std::size_t pageTexels() const;
  // Textures uploaded so far, and how many of them were decoded on the spot (no prefetch had
  // finished them): what a slow frame spent its time on.
  int uploads() const { return uploads_; }
  int decodedOnDraw() const { return decodedOnDraw_; }

 private:
  struct Page {
    PageId id;  // 0: given back; the slot is reused by the next page made
    TextureFilter filter;
    bool large;  // holds textures of half a page or more, and only those
    ShelfPacker packer;
    std::int64_t made = 0;      // frame_ then
    std::int64_t lastUsed = 0;  // frame_ when last drawn from or written to
    bool open = true;           // takes new textures
    bool nextScene = false;     // holds pictures read ahead for the next scene, and only those
  };
  struct Placed {
    AtlasRegion region;
    int page;  // index into pages_
    CoverageGrid coverage;
  };
  // Half a page or more. Such textures are mostly backdrops that come and go together (a world
  // look's layers): kept apart from smaller ones, they leave their page idle as a whole when
  // they go, where a small texture in the rest of the page would keep it resident.
  bool large(glm::ivec2 size) const;
  // The index of a new page in pages_.
  int newPage(TextureFilter filter, glm::ivec2 atLeast, bool nextScene);
  Placed placeInPages(const Image& premultiplied, TextureFilter filter, bool nextScene = false);
  // A page of large textures that a newer one was drawn from after it: the look it belongs to
  // was left behind. One read ahead of its look is newer but not drawn yet, and stays.
  bool replaced(const Page& page) const;
  void release(int page);

  RenderBackend& backend_;
  int pageSize_;
  std::vector<Page> pages_;
  std::optional<AtlasRegion> white_;
  int whitePage_ = -1;
  struct IdHash {
    std::size_t operator()(ObjectId id) const {
      return std::hash<std::uint64_t>{}((std::uint64_t(id.generation) << 32) | id.index);
    }
  };
  std::unordered_map<ObjectId, Placed, IdHash> regions_;
  // Textures whose pixels could not be had: drawn as the white block, not tried again.
  std::unordered_set<ObjectId, IdHash> undecodable_;
  struct Decoded {
    Image premultiplied;
    CoverageGrid coverage;
    bool ok = false;
    std::string error;
  };
  static Decoded decodeFile(const std::string& path);
  struct Pending {
    std::future<Decoded> result;
    ObjectId texture;  // the texture that asked, placed by uploadOneReady()
    TextureFilter filter;
    bool nextScene;  // read ahead for the next scene: uploadOneReady() puts it in its pages
  };
  // Keeps the texture's place, or its white block when the file could not be decoded.
  AtlasRegion store(ObjectId texture, const Texture* named, Decoded& decoded, TextureFilter filter,
                    bool nextScene = false);
  // By file, so that a picture whose texture was unloaded and loaded again is still found.
  std::unordered_map<std::string, Pending> decoding_;
  // Files a prefetch found missing (no error yet: the first draw reads and reports them) or
  // could not decode (the error, reported by the first draw), so that they are not tried again.
  std::unordered_map<std::string, Decoded> unreadable_;
  std::int64_t frame_ = 0;
  int uploads_ = 0, decodedOnDraw_ = 0;
};

}  // namespace qm
