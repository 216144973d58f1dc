#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/background_work.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_cache.h"
#include "platform/render/text_mesh.h"
#include "platform/render/text_rasterizer.h"
#include "platform/render/texture_atlas.h"
#include "platform/render/texture_opacity.h"
#include "platform/render/trail_renderer.h"

namespace qm {

namespace {

glm::u8vec4 toBytes(glm::vec4 c) {
  c = glm::clamp(c, 0.0f, 1.0f);
  // Premultiplied: the blend is (ONE, ONE_MINUS_SRC_ALPHA).
  glm::vec4 p(glm::vec3(c) * c.a, c.a);
  return glm::u8vec4(glm::round(p * 255.0f));
}

// Text is rasterised at a line height close to what it covers on screen, in steps, so a text
// that is being scaled rasterises a few sizes and then hits the cache. Past a page's height no
// line fits anyway: the cache draws such a text smaller and it is scaled up.
int quantisedLinePixels(float pixels) {
  constexpr float kLargest = TextCache::kPageSize;
  int p = static_cast<int>(std::ceil(std::clamp(pixels, 6.0f, kLargest)));
  int step = p < 32 ? 2 : p < 64 ? 4 : p < 128 ? 8 : 16;
  return (p + step - 1) / step * step;
}

bool unrotated(const Camera& camera) {
  glm::quat q = camera.transform().rotation();
  return std::abs(std::abs(q.w) - 1.0f) < 1e-5f;
}

}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() {
  // Cached pages belong to the back end: drop them first.
  texts_.reset();
  atlas_.reset();
  rasterizer_.reset();
}

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
  texts_.reset();
  atlas_.reset();
  backend_ = std::move(backend);
  if (!backend_) return;
  atlas_ = std::make_unique<TextureAtlas>(*backend_);
  if (!rasterizer_) rasterizer_ = std::make_unique<TextRasterizer>();
  texts_ = std::make_unique<TextCache>(*backend_, *rasterizer_);
}

RenderSystem::PageMemory RenderSystem::pageMemory() const {
  PageMemory memory;
  if (atlas_) {
    memory.pictures = atlas_->pageTexels() * 4;
    memory.picturePages = atlas_->pageCount();
  }
  if (texts_) {
    memory.textPages = texts_->pageCount();
    memory.text = std::size_t(memory.textPages) * TextCache::kPageSize * TextCache::kPageSize *
                  TextCache::kBytesPerTexel;
  }
  return memory;
}

void RenderSystem::prefetch(const Texture* texture, ReadAheadFor whom) {
  if (atlas_ && drawing_) atlas_->prefetch(texture, whom);
}

void RenderSystem::gather(Runtime& runtime) {
  cameras_.clear();
  renderers_.clear();
  textMeshes_.clear();
  trails_.clear();
  for (const auto& object : runtime.world().objects()) {
    for (const auto& component : object->components()) {
      Component* c = component.get();
      if (!c->isActiveAndEnabled()) continue;
      if (auto* r = dynamic_cast<Renderer*>(c))
        renderers_.push_back(r);
      else if (auto* t = dynamic_cast<TextMesh*>(c))
        textMeshes_.push_back(t);
      else if (auto* trail = dynamic_cast<TrailRenderer*>(c))
        trails_.push_back(trail);
      else if (auto* camera = dynamic_cast<Camera*>(c))
        cameras_.push_back(camera);
    }
  }
}

void RenderSystem::render(Runtime& runtime) {
  // Headless runs without pictures skip the walk entirely: nothing here changes game state.
  if (!backend_) return;
  gather(runtime);
  double now = runtime.clock().time;
  for (TrailRenderer* trail : trails_) trail->sample(now);
  if (!drawing_) return;

  glm::ivec2 screen = runtime.screenSize();
  counts_ = FrameCounts{};
  const int uploadsBefore = atlas_->uploads(), decodedBefore = atlas_->decodedOnDraw();
  texts_->beginFrame();
  atlas_->beginFrame();
  if (activeScene_ != drawnScene_) {
    drawnScene_ = activeScene_;
    atlas_->sceneChanged();
  }
  vertices_.clear();
  ops_.clear();
  viewProjections_.clear();
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a frame allocates
  // nothing); there are only a few cameras.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  openClear_ = -1;
  if (cameras_.empty()) ops_.push_back(Op{true, glm::vec4(0, 0, 0, 1), 0, 0, 0, 0, false});
  for (const Camera* camera : cameras_) drawCamera(*camera, screen, now);
  readAhead(uploadsBefore);

  backend_->beginFrame(screen);
  backend_->uploadVertices(vertices_);
  for (const Op& op : ops_) {
    if (op.clear) {
      backend_->clear(op.color);
      counts_.shadedPixels += double(screen.x) * double(screen.y);
      continue;
    }
    backend_->drawQuads(viewProjections_[op.camera], op.page, op.firstQuad, op.quadCount,
                        op.opaque);
    for (int q = op.firstQuad; q < op.firstQuad + op.quadCount; ++q)
      counts_.shadedPixels +=
          screenArea(viewProjections_[op.camera], &vertices_[std::size_t(q) * 4], screen);
  }
  counts_.cameras = static_cast<int>(cameras_.size());
  counts_.quads = static_cast<int>(vertices_.size() / 4);
  counts_.drawCalls = backend_->drawCalls();
  counts_.textsRasterised = texts_->rasterisedThisFrame();
  counts_.texturesUploaded = atlas_->uploads() - uploadsBefore;
  counts_.texturesDecoded = atlas_->decodedOnDraw() - decodedBefore;
}

void RenderSystem::readAhead(int uploadsBefore) {
  // A frame that uploaded and rasterised nothing of its own uploads a few of the pictures read
  // ahead (prefetch()), so that the frame that first shows them only draws; else it reads the
  // font ahead of the first text.
  if (atlas_->uploads() != uploadsBefore || texts_->rasterisedThisFrame() != 0) return;
  // Small pictures take tens of microseconds each to upload. Without threads a picture read
  // ahead is decoded only when it is taken, here, so one a frame keeps the frame short.
  const int aheadPerFrame = backgroundThreadsAvailable() ? 4 : 1;
  int placed = 0;
  while (placed < aheadPerFrame && atlas_->uploadOneReady()) ++placed;
  if (placed == 0) rasterizer_->prepare();
}

int RenderSystem::picturesInFlight() const { return atlas_ ? atlas_->picturesInFlight() : 0; }

void RenderSystem::prefetchPictures(const GameObject& root) {
  if (!atlas_ || !drawing_) return;
  for (const auto& component : root.components())
    if (const auto* renderer = dynamic_cast<const Renderer*>(component.get()))
      if (const Material* material = renderer->drawnMaterial())
        atlas_->prefetch(material->mainTexture());
  for (const Transform* child : root.transform().children()) prefetchPictures(child->gameObject());
}

void RenderSystem::drawCamera(const Camera& camera, glm::ivec2 screen, double now) {
  if (camera.clearFlags() == CameraClearFlags::SolidColor) {
    glm::vec4 bg = camera.backgroundColor();
    ops_.push_back(Op{true, glm::vec4(glm::vec3(bg), 1.0f), 0, 0, 0, 0, false});
    openClear_ = static_cast<int>(ops_.size()) - 1;
  }
  const glm::mat4 toCamera = camera.worldToCamera();
  viewProjections_.push_back(camera.projection() * toCamera);
  const int cameraIndex = static_cast<int>(viewProjections_.size()) - 1;
  const bool cull = unrotated(camera);
  const Rect view = camera.viewRect();
  const float nearPlane = camera.nearClipPlane(), farPlane = camera.farClipPlane();

  items_.clear();
  std::uint32_t sequence = 0;
  auto consider = [&](Component* c, int order, int kind) {
    ++sequence;
    if (!camera.rendersLayer(c->gameObject().layer())) return;
    float distance = (toCamera * glm::vec4(c->transform().position(), 1.0f)).z;
    if (distance < nearPlane || distance > farPlane) return;
    items_.push_back(Item{order, distance, sequence, c, kind});
  };
  for (Renderer* r : renderers_) {
    if (!r->drawnMaterial()) continue;
    if (cull) {
      Bounds b = r->bounds();
      if (!view.overlaps(Rect{glm::vec2(b.min()), glm::vec2(b.max())})) continue;
    }
    consider(r, r->sortingOrder(), 0);
  }
  for (TextMesh* t : textMeshes_)
    if (!t->text().empty()) consider(t, t->sortingOrder(), 1);
  for (TrailRenderer* trail : trails_)
    if (trail->pointCount() >= 2) consider(trail, trail->sortingOrder(), 2);

  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sequence < b.sequence;
  });

  // Pictures this view shows for the first time are all read at once, each on a thread of its
  // own, instead of one after the other as they are drawn: a frame that brings many (a new
  // scene's first) waits for the slowest of them rather than for all of them.
  for (const Item& item : items_)
    if (item.kind == 0)
      atlas_->prefetch(static_cast<const Renderer*>(item.what)->drawnMaterial()->mainTexture());

  const float pixelsPerUnit = screen.y / (2.0f * camera.orthographicSize());
  pixelsPerUnit_ = pixelsPerUnit;
  screenPixels_ = float(screen.x) * float(screen.y);
  currentCamera_ = cameraIndex;
  collectCovers_ = cull;
  coverQuads_.clear();
  coverRects_.clear();
  // A thousandth of a pixel is far below the rasteriser's snapping of vertices; a trimmed quad
  // keeps a pixel under its cover so that rounding never opens a crack.
  coverGap_ = 1e-3f / pixelsPerUnit;
  coverMargin_ = 1.0f / pixelsPerUnit;
  coverView_ = CoverRect{view.min - 0.5f * coverGap_, view.max + 0.5f * coverGap_};
  const int firstQuad = static_cast<int>(vertices_.size() / 4);
  for (const Item& item : items_) {
    if (item.kind == 0)
      emitRenderer(*static_cast<Renderer*>(item.what));
    else if (item.kind == 1)
      emitText(*static_cast<TextMesh*>(item.what), pixelsPerUnit);
    else
      emitTrail(*static_cast<TrailRenderer*>(item.what), now);
  }
  if (cull) trimHidden(firstQuad);
  collectCovers_ = false;
}

namespace {

// The quad's rectangle when its corners (lower-left, lower-right, upper-right, upper-left) are
// axis-aligned in the x-y plane and in that order, with one colour.
std::optional<CoverRect> axisAligned(const SpriteVertex* v) {
  if (v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y ||
      v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x)
    return std::nullopt;
  CoverRect r{glm::vec2(v[0].position), glm::vec2(v[2].position)};
  if (!(r.lo.x < r.hi.x && r.lo.y < r.hi.y)) return std::nullopt;
  if (v[1].color != v[0].color || v[2].color != v[0].color || v[3].color != v[0].color)
    return std::nullopt;
  return r;
}

// Moves the edge from corners a, b towards the opposite corners c, d by `t` of the way.
void moveEdge(SpriteVertex& a, SpriteVertex& b, const SpriteVertex& c, const SpriteVertex& d,
              float t) {
  a.position = glm::mix(a.position, c.position, t);
  a.uv = glm::mix(a.uv, c.uv, t);
  b.position = glm::mix(b.position, d.position, t);
  b.uv = glm::mix(b.uv, d.uv, t);
}

}  // namespace

void RenderSystem::trimHidden(int firstQuad) {
  // Whatever a quad draws where an opaque quad drawn after it covers is replaced, blended over
  // or not: only the part outside those covers is drawn. Bands off the bottom and top only, which
  // is where a side-on world stacks its ground and its sky.
  const int endQuad = static_cast<int>(vertices_.size() / 4);
  std::size_t later = 0;  // the first cover drawn after the quad
  for (int q = firstQuad; q < endQuad; ++q) {
    while (later < coverQuads_.size() && coverQuads_[later] <= q) ++later;
    if (later == coverQuads_.size()) break;
    SpriteVertex* v = &vertices_[std::size_t(q) * 4];
    std::optional<CoverRect> rect = axisAligned(v);
    if (!rect) continue;
    const CoverRect seen{glm::max(rect->lo, coverView_.lo), glm::min(rect->hi, coverView_.hi)};
    if (!(seen.lo.x < seen.hi.x && seen.lo.y < seen.hi.y)) continue;
    std::span<const CoverRect> covers(coverRects_.data() + later, coverRects_.size() - later);
    float bottom = coveredLevel(seen, covers, coverGap_, false, coverScratch_) - coverMargin_;
    float top = coveredLevel(seen, covers, coverGap_, true, coverScratch_) + coverMargin_;
    // Only a band covered to the view's edge trims anything.
    if (bottom <= seen.lo.y) bottom = rect->lo.y;
    if (top >= seen.hi.y) top = rect->hi.y;
    const float height = rect->hi.y - rect->lo.y;
    if (bottom >= top) {
      for (int i = 1; i < 4; ++i) v[i].position = v[0].position;  // no pixels left
      continue;
    }
    if (top < rect->hi.y) moveEdge(v[3], v[2], v[0], v[1], (rect->hi.y - top) / height);
    if (bottom > rect->lo.y) {
      // The upper edge may have moved: measure from it.
      float t = (bottom - rect->lo.y) / (std::min(top, rect->hi.y) - rect->lo.y);
      moveEdge(v[0], v[1], v[3], v[2], t);
    }
  }
}

void RenderSystem::emitQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                            const glm::vec4 (&colors)[4], PageId page, glm::u16vec4 rect,
                            bool clamp, bool additive, bool opaque) {
  glm::u8vec4 bytes[4];
  bool visible = false;
  for (int i = 0; i < 4; ++i) {
    bytes[i] = toBytes(colors[i]);
    visible = visible || bytes[i] != glm::u8vec4(0);
    opaque = opaque && bytes[i].a == 255;
  }
  // A premultiplied zero changes nothing under either blend: a faded-out sprite costs no pixels.
  if (!visible) return;
  if (!opaque)
    openClear_ = -1;
  else if (openClear_ >= 0 && coversScreen(corners)) {
    // Every pixel of the clear is replaced before anything blends with it.
    ops_.erase(ops_.begin() + openClear_);
    openClear_ = -1;
  }
  int quad = static_cast<int>(vertices_.size() / 4);
  glm::u8vec4 flags(clamp ? 255 : 0, additive ? 0 : 255, 0, 0);
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(SpriteVertex{corners[i], uvs[i], rect, bytes[i], flags});
  // A cover lies flat at one depth, so that the camera's clip planes take all of it or none.
  const SpriteVertex* added = &vertices_[std::size_t(quad) * 4];
  if (opaque && collectCovers_ && added[0].position.z == added[2].position.z &&
      added[1].position.z == added[3].position.z && added[0].position.z == added[1].position.z)
    if (std::optional<CoverRect> cover = axisAligned(added)) {
      coverQuads_.push_back(quad);
      coverRects_.push_back(*cover);
    }
  // Consecutive quads of one camera on one page, blended alike, share a draw call.
  if (!ops_.empty()) {
    Op& last = ops_.back();
    if (!last.clear && last.camera == currentCamera_ && last.page == page &&
        last.opaque == opaque && last.firstQuad + last.quadCount == quad) {
      ++last.quadCount;
      return;
    }
  }
  ops_.push_back(Op{false, glm::vec4(0.0f), currentCamera_, page, quad, 1, opaque});
}

bool RenderSystem::coversScreen(const glm::vec3 (&corners)[4]) const {
  const glm::mat4& viewProjection = viewProjections_[currentCamera_];
  glm::vec2 p[4];
  for (int i = 0; i < 4; ++i) {
    glm::vec4 clip = viewProjection * glm::vec4(corners[i], 1.0f);
    if (!(clip.w > 0.0f) || std::abs(clip.z) > clip.w) return false;  // clipped away in depth
    p[i] = glm::vec2(clip) / clip.w;
  }
  // The quad is a parallelogram (an affine image of a square), so convex: it covers the screen
  // when each corner of the screen, pushed a little outwards, is on the inner side of all four
  // edges (the same side, whichever way the quad winds).
  constexpr float kOut = 1.001f;
  const glm::vec2 screenCorners[4] = {{-kOut, -kOut}, {kOut, -kOut}, {kOut, kOut}, {-kOut, kOut}};
  for (glm::vec2 s : screenCorners) {
    float side = 0.0f;
    for (int e = 0; e < 4; ++e) {
      glm::vec2 edge = p[(e + 1) % 4] - p[e], to = s - p[e];
      float cross = edge.x * to.y - edge.y * to.x;
      if (cross == 0.0f || cross * side < 0.0f) return false;
      side = cross;
    }
  }
  return true;
}

double RenderSystem::screenArea(const glm::mat4& viewProjection, const SpriteVertex* quad,
                                glm::ivec2 screen) const {
  glm::vec2 p[4];
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 4; ++i) {
    glm::vec4 clip = viewProjection * glm::vec4(quad[i].position, 1.0f);
    if (!(clip.w > 0.0f)) return 0.0;
    p[i] = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(screen);
    lo = glm::min(lo, p[i]);
    hi = glm::max(hi, p[i]);
  }
  // The quad's own area, scaled by how much of its bounding box lies on screen.
  double area = 0.0;
  for (int i = 0; i < 4; ++i)
    area += double(p[i].x) * p[(i + 1) % 4].y - double(p[(i + 1) % 4].x) * p[i].y;
  area = std::abs(area) / 2.0;
  const double box = double(hi.x - lo.x) * double(hi.y - lo.y);
  if (!(box > 0.0)) return 0.0;
  const glm::vec2 seenLo = glm::max(lo, glm::vec2(0.0f)), seenHi = glm::min(hi, glm::vec2(screen));
  if (!(seenLo.x < seenHi.x && seenLo.y < seenHi.y)) return 0.0;
  return area * (double(seenHi.x - seenLo.x) * double(seenHi.y - seenLo.y) / box);
}

bool RenderSystem::isOpaque(const Texture* texture) {
  if (!texture) return true;  // the white block
  auto found = opaqueTextures_.find(texture->id());
  if (found == opaqueTextures_.end())
    found = opaqueTextures_.emplace(texture->id(), textureIsOpaque(*texture)).first;
  return found->second;
}

void RenderSystem::emitQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                            glm::vec4 color, PageId page, glm::u16vec4 rect, bool clamp,
                            bool additive, bool opaque) {
  const glm::vec4 colors[4] = {color, color, color, color};
  emitQuad(corners, uvs, colors, page, rect, clamp, additive, opaque);
}

void RenderSystem::emitRenderer(const Renderer& renderer) {
  const Material& material = *renderer.drawnMaterial();
  // A faded-out sprite draws nothing, so its picture need not be placed yet (the splash's first
  // frame shows only its background while the logo fades in).
  if (toBytes(material.color()) == glm::u8vec4(0)) return;
  const Texture* texture = material.mainTexture();
  glm::vec2 scale = material.mainTextureScale(), offset = material.mainTextureOffset();
  // The part of the unit quad to draw: where the texture has content (the rest would blend
  // nothing), on each axis where the quad shows the texture once without wrapping.
  glm::vec2 lo(0.0f), hi(1.0f);
  const glm::vec4 content = material.contentRect();
  for (int axis = 0; axis < 2; ++axis) {
    float o = offset[axis], s = scale[axis];
    if (!(s > 0.0f) || o < 0.0f || o + s > 1.0f) continue;
    lo[axis] = std::max(0.0f, (content[axis] - o) / s);
    hi[axis] = std::min(1.0f, (content[axis + 2] - o) / s);
    if (!(lo[axis] < hi[axis])) return;  // all of it is transparent
  }
  AtlasRegion region = atlas_->regionOf(texture);
  const glm::mat4& m = renderer.transform().localToWorld();
  const glm::vec2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  glm::vec3 corners[4];
  glm::vec2 uvs[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = glm::vec3(m * glm::vec4(local[i] - 0.5f, 0.0f, 1.0f));
    uvs[i] = offset + scale * local[i];
  }
  bool clamp = texture && texture->wrapMode() == TextureWrap::Clamp;
  const bool additive = material.blendMode() == BlendMode::Additive;
  if (emitByBlocks(m, lo, hi, offset, scale, atlas_->coverageOf(texture), material.color(),
                   region.page, region.rect, clamp, additive))
    return;
  // The tint's alpha is checked with the quad's colour; the texture's is known per texture.
  emitQuad(corners, uvs, material.color(), region.page, region.rect, clamp, additive,
           !additive && isOpaque(texture));
}

bool RenderSystem::emitByBlocks(const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, glm::vec2 offset,
                                glm::vec2 scale, const CoverageGrid* grid, glm::vec4 color,
                                PageId page, glm::u16vec4 rect, bool clamp, bool additive) {
  // Only quads that cover much of the screen: below that the saving is smaller than the cost of
  // the extra pieces.
  constexpr float kLeastShareOfScreen = 0.125f;
  constexpr int kMostSpans = 128;
  if (!grid || !(screenPixels_ > 0.0f)) return false;
  auto at = [&](glm::vec2 local) { return glm::vec3(m * glm::vec4(local - 0.5f, 0.0f, 1.0f)); };
  const glm::vec3 origin = at(lo), across = at({hi.x, lo.y}) - origin,
                  up = at({lo.x, hi.y}) - origin;
  const float area = glm::length(glm::cross(across, up)) * pixelsPerUnit_ * pixelsPerUnit_;
  if (area < kLeastShareOfScreen * screenPixels_) return false;
  if (!splitAtBlocks(lo.x, hi.x, offset.x, scale.x, grid->texels().x, clamp, kMostSpans, spansX_) ||
      !splitAtBlocks(lo.y, hi.y, offset.y, scale.y, grid->texels().y, clamp, kMostSpans, spansY_))
    return false;
  auto piece = [&](float left, float right, float bottom, float top, bool opaque) {
    const glm::vec2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    glm::vec3 corners[4];
    glm::vec2 uvs[4];
    for (int i = 0; i < 4; ++i) {
      corners[i] = at(local[i]);
      uvs[i] = offset + scale * local[i];
    }
    emitQuad(corners, uvs, color, page, rect, clamp, additive, opaque);
  };
  // Opaque pieces first, then the blended ones: they do not overlap, so the order changes no
  // pixel, and each kind stays one draw. Blocks of a kind are merged into rectangles (runs along
  // a row, then runs alike in neighbouring rows), so that pieces stay large: a software renderer
  // shades whole 64-pixel tiles faster than the edges of small pieces.
  const int columns = static_cast<int>(spansX_.size()), rows = static_cast<int>(spansY_.size());
  for (Coverage kind : {Coverage::Opaque, Coverage::Partial}) {
    const bool opaque = kind == Coverage::Opaque && !additive;
    auto emitRect = [&](const Rectangle& r, int rowEnd) {
      piece(spansX_[r.first].lo, spansX_[r.last].hi, spansY_[r.row].lo, spansY_[rowEnd - 1].hi,
            opaque);
    };
    openRects_.clear();
    for (int j = 0; j <= rows; ++j) {
      rowRects_.clear();
      for (int i = 0; j < rows && i < columns;) {
        if (grid->at(spansX_[i].block, spansY_[j].block) != kind) {
          ++i;
          continue;
        }
        int last = i;
        while (last + 1 < columns && grid->at(spansX_[last + 1].block, spansY_[j].block) == kind)
          ++last;
        rowRects_.push_back(Rectangle{i, last, j});
        i = last + 1;
      }
      // A run that continues one of the row before keeps that one's first row.
      for (Rectangle& run : rowRects_)
        for (const Rectangle& open : openRects_)
          if (open.first == run.first && open.last == run.last) run.row = open.row;
      for (const Rectangle& open : openRects_) {
        bool continued = false;
        for (const Rectangle& run : rowRects_)
          continued = continued || (run.first == open.first && run.last == open.last);
        if (!continued) emitRect(open, j);
      }
      std::swap(openRects_, rowRects_);
    }
  }
  return true;
}

std::optional<Rect> RenderSystem::textBox(const TextMesh& text, float pixelsPerUnit) {
  float scaleY = glm::length(glm::vec3(text.transform().localToWorld()[1]));
  float onScreen = text.lineHeight() * scaleY * pixelsPerUnit;
  if (!(onScreen > 0.5f)) return std::nullopt;
  if (!rasterizer_) rasterizer_ = std::make_unique<TextRasterizer>();
  int linePixels = quantisedLinePixels(onScreen);
  glm::ivec2 pixels;
  if (!rasterizer_->measure(text.text(), linePixels, text.lineSpacing(), pixels))
    return std::nullopt;
  glm::vec2 size = glm::vec2(pixels) * (text.lineHeight() / static_cast<float>(linePixels));
  glm::vec2 lo = -text.anchorPivot() * size;
  return Rect{lo, lo + size};
}

void RenderSystem::emitText(const TextMesh& text, float pixelsPerUnit) {
  const glm::mat4& m = text.transform().localToWorld();
  float scaleY = glm::length(glm::vec3(m[1]));
  float onScreen = text.lineHeight() * scaleY * pixelsPerUnit;
  if (!(onScreen > 0.5f)) return;  // invisible (or scaled to nothing)
  // A text at rest (or shown for the first time) is drawn from its own raster; one being scaled
  // borrows a near size.
  const int linePixels = quantisedLinePixels(onScreen);
  const float before = text.swapShownLinePixels(onScreen);
  const TextCache::Entry* entry =
      before == 0.0f || before == onScreen
          ? texts_->lookup(text.text(), linePixels, text.alignment(), text.lineSpacing())
          : texts_->lookupResizing(text.text(), linePixels, text.alignment(), text.lineSpacing());
  if (!entry) return;
  float unitsPerPixel = text.lineHeight() / static_cast<float>(entry->linePixels);
  glm::vec2 size = glm::vec2(entry->region.rect.z, entry->region.rect.w) * unitsPerPixel;
  glm::vec2 lo = -text.anchorPivot() * size, hi = lo + size;
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto emitAt = [&](glm::vec2 shift, glm::vec4 color) {
    glm::vec2 a = lo + shift, b = hi + shift;
    const glm::vec3 corners[4] = {glm::vec3(m * glm::vec4(a.x, a.y, 0.0f, 1.0f)),
                                  glm::vec3(m * glm::vec4(b.x, a.y, 0.0f, 1.0f)),
                                  glm::vec3(m * glm::vec4(b.x, b.y, 0.0f, 1.0f)),
                                  glm::vec3(m * glm::vec4(a.x, b.y, 0.0f, 1.0f))};
    emitQuad(corners, uvs, color, entry->region.page, entry->region.rect, true, false);
  };
  // The shadow is the same raster in its own colour, drawn first so the text lies on it.
  if (text.shadowColor().a > 0.0f)
    emitAt(text.shadowOffset() * text.lineHeight(), text.shadowColor());
  emitAt(glm::vec2(0.0f), text.color());
}

void RenderSystem::emitTrail(const TrailRenderer& trail, double now) {
  const Material* material = trail.material();
  AtlasRegion region = atlas_->regionOf(material ? material->mainTexture() : nullptr);
  glm::vec4 tint = material ? material->color() : glm::vec4(1.0f);
  bool additive = material && material->blendMode() == BlendMode::Additive;
  float life = std::max(trail.time(), 1e-4f);
  int n = trail.pointCount();
  auto side = [&](int i, glm::vec3& left, glm::vec3& right, float& u, glm::vec4& color) {
    const glm::vec3 p = trail.point(i).position;
    glm::vec3 along =
        trail.point(std::min(i + 1, n - 1)).position - trail.point(std::max(i - 1, 0)).position;
    glm::vec2 d(along);
    float len = glm::length(d);
    glm::vec2 normal = len > 1e-6f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0.0f, 1.0f);
    u = std::clamp(static_cast<float>((now - trail.point(i).time) / life), 0.0f, 1.0f);
    float half = 0.5f * glm::mix(trail.startWidth(), trail.endWidth(), u);
    left = p + glm::vec3(normal * half, 0.0f);
    right = p - glm::vec3(normal * half, 0.0f);
    color = glm::mix(trail.startColor(), trail.endColor(), u) * tint;
  };
  glm::vec3 l0, r0, l1, r1;
  float u0, u1;
  glm::vec4 c0, c1;
  side(0, l0, r0, u0, c0);
  for (int i = 1; i < n; ++i) {
    side(i, l1, r1, u1, c1);
    const glm::vec3 corners[4] = {l0, r0, r1, l1};
    const glm::vec2 uvs[4] = {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}};
    const glm::vec4 colors[4] = {c0, c0, c1, c1};
    emitQuad(corners, uvs, colors, region.page, region.rect, true, additive);
    l0 = l1;
    r0 = r1;
    u0 = u1;
    c0 = c1;
  }
}

bool RenderSystem::capture(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
  if (!backend_ || !backend_->readPixels(rgba, size)) return false;
  // The back buffer's alpha is bookkeeping of the blend, not part of the picture.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace qm
