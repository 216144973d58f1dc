#pragma once
// Draws the world at the render step of every frame through a RenderBackend: cameras in depth
// order (each clearing as it says), and inside a camera the renderers, text meshes and trails on
// its layers, by sortingOrder and then far to near, culled to its view. Everything is sorted and
// turned into quads on the CPU and drawn in as few calls as the texture pages allow. Quads that
// are fully opaque draw without blending; quads with nothing to show are left out; a colour clear
// that an opaque quad hides whole before anything blends over it is left out too, and under an
// unrotated camera the bands of axis-aligned quads that opaque ones drawn later hide are trimmed
// off. A quad covering much of the screen is drawn in pieces along its texture's coverage blocks:
// none where the texture is transparent, unblended ones where it is opaque.
// Without a back end (headless) nothing is drawn and nothing is walked.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/subsystem.h"
#include "platform/render/bounds.h"
#include "platform/render/cover_band.h"
#include "platform/render/coverage_grid.h"
#include "platform/render/read_ahead_for.h"
#include "platform/render/render_backend.h"

namespace qm {

class Camera;
class Component;
class GameObject;
class Renderer;
class TextMesh;
class TrailRenderer;
class Texture;
class TextureAtlas;
class TextCache;
class TextRasterizer;

class RenderSystem final : public Subsystem {
 public:
  struct FrameCounts {
    int cameras = 0;
    int quads = 0;
    int drawCalls = 0;
    int textsRasterised = 0;
    int texturesUploaded = 0;
    int texturesDecoded = 0;  // of those, decoded in the frame instead of ahead of it
    // Pixels the quads cover on screen, summed over the draws (a pixel drawn twice counts twice):
    // what a software renderer's time goes with. Quads are clipped to the screen by their
    // bounding box, which is exact for the axis-aligned ones that nearly all are.
    double shadedPixels = 0;
  };

  RenderSystem();
  ~RenderSystem() override;

  // The back end that draws from now on (it must outlive nothing: the system owns it);
  // nullptr stops drawing.
  void setBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend* backend() const { return backend_.get(); }
  // Whether frames are drawn (on by default); a headless run that only saves some frames turns
  // it on for those.
  void setDrawing(bool on) { drawing_ = on; }
  bool drawsFrames() const { return backend_ && drawing_; }
  // The scene now shown, told by the scene manager at each switch: the first frame drawn of
  // another scene than the last drawn one lets the atlas know.
  void setActiveScene(const std::string& name) { activeScene_ = name; }

  void render(Runtime& runtime) override;

  // A hint that `texture` is about to be drawn for the first time: its file is decoded in the
  // background now instead of in the frame that first shows it. Does nothing when frames are not
  // drawn (headless runs).
  void prefetch(const Texture* texture, ReadAheadFor whom = ReadAheadFor::ThisScene);
  // The same for the pictures of every renderer under `root` (itself included), active or not:
  // a panel about to slide in.
  void prefetchPictures(const GameObject& root);
  // Pictures prefetched and not uploaded yet; a caller with many to read ahead keeps this low,
  // since each holds its decoded pixels until it is uploaded.
  int picturesInFlight() const;

  // The box `text` is drawn in, in its object's own units before the transform, when a camera
  // shows it at `pixelsPerUnit`; nothing when it draws nothing (no text, no font). Measures
  // without drawing, so it serves headless runs too.
  std::optional<Rect> textBox(const TextMesh& text, float pixelsPerUnit);

  // Bytes of texture pages held now, for pictures and for text (a software renderer keeps them
  // in the process's memory).
  struct PageMemory {
    std::size_t pictures = 0, text = 0;
    int picturePages = 0, textPages = 0;
  };
  PageMemory pageMemory() const;

  // What the last drawn frame took.
  const FrameCounts& lastFrame() const { return counts_; }
  // The pixels of the frame just drawn (before it is presented), RGBA rows bottom to top.
  bool capture(std::vector<std::uint8_t>& rgba, glm::ivec2& size);

 private:
  struct Item {
    int order;
    float distance;  // along the camera's view; farther draws first
    std::uint32_t sequence;
    Component* what;
    int kind;  // 0 renderer, 1 text, 2 trail
  };
  struct Op {
    bool clear;
    glm::vec4 color;
    int camera;  // index into viewProjections_
    PageId page;
    int firstQuad, quadCount;
    bool opaque;
  };
  void gather(Runtime& runtime);
  void drawCamera(const Camera& camera, glm::ivec2 screen, double now);
  void readAhead(int uploadsBefore);
  void emitRenderer(const Renderer& renderer);
  void emitText(const TextMesh& text, float pixelsPerUnit);
  void emitTrail(const TrailRenderer& trail, double now);
  // `opaque`: the caller knows every texel and the tint are fully opaque.
  void emitQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color,
                PageId page, glm::u16vec4 rect, bool clamp, bool additive, bool opaque = false);
  void emitQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                const glm::vec4 (&colors)[4], PageId page, glm::u16vec4 rect, bool clamp,
                bool additive, bool opaque = false);
  // Draws a large quad as pieces along its texture's coverage blocks: none where the texture is
  // transparent, unblended ones where it is opaque. False (nothing drawn) when the quad is small
  // on screen or its texture has no coverage map or would cut into too many pieces. A texture
  // opaque throughout stays one piece, so it still hides the clear as a whole quad does.
  bool emitByBlocks(const glm::mat4& localToWorld, glm::vec2 lo, glm::vec2 hi, glm::vec2 offset,
                    glm::vec2 scale, const CoverageGrid* grid, glm::vec4 color, PageId page,
                    glm::u16vec4 rect, bool clamp, bool additive);
  bool coversScreen(const glm::vec3 (&corners)[4]) const;
  double screenArea(const glm::mat4& viewProjection, const SpriteVertex* quad,
                    glm::ivec2 screen) const;
  void trimHidden(int firstQuad);
  bool isOpaque(const Texture* texture);

  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<TextureAtlas> atlas_;
  std::unique_ptr<TextRasterizer> rasterizer_;
  std::unique_ptr<TextCache> texts_;
  std::string activeScene_;  // as the scene manager last told
  std::string drawnScene_;   // the scene of the last drawn frame, to tell the atlas of a switch
  bool drawing_ = true;
  int currentCamera_ = 0;
  // The clear op that nothing has blended over yet (-1: none), which an opaque quad covering the
  // whole screen makes pointless.
  int openClear_ = -1;
  // This camera's opaque axis-aligned quads (quad index and rectangle, in drawing order) while
  // it is unrotated, and how wide a seam between them may be and still count as closed.
  bool collectCovers_ = false;
  std::vector<int> coverQuads_;
  std::vector<CoverRect> coverRects_;
  std::vector<float> coverScratch_;
  float coverGap_ = 0.0f, coverMargin_ = 0.0f;
  CoverRect coverView_{};  // what the camera sees: only that part of a quad needs covering
  float pixelsPerUnit_ = 1.0f, screenPixels_ = 0.0f;  // of the camera being drawn
  std::vector<BlockSpan> spansX_, spansY_;
  struct Rectangle {
    int first, last;  // columns
    int row;          // the first
  };
  std::vector<Rectangle> openRects_, rowRects_;
  FrameCounts counts_;

  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<TextMesh*> textMeshes_;
  std::vector<TrailRenderer*> trails_;
  std::vector<Item> items_;
  std::vector<SpriteVertex> vertices_;
  std::vector<Op> ops_;
  std::vector<glm::mat4> viewProjections_;
  struct IdHash {
    std::size_t operator()(ObjectId id) const {
      return std::hash<std::uint64_t>{}((std::uint64_t(id.generation) << 32) | id.index);
    }
  };
  std::unordered_map<ObjectId, bool, IdHash> opaqueTextures_;  // textures seen so far
};

}  // namespace qm
