#pragma once
// Which renderers the cameras see, worked out from camera geometry in every back end (headless
// too: game rules depend on it). At the visibility step of each frame, a live renderer is seen
// when its bounds meet the view of a live camera that renders its layer, between the camera's
// near and far planes. Renderers start unseen; on a change the behaviours of the renderer's object
// get onBecameVisible or onBecameInvisible (a renderer switched off or deactivated while seen
// becomes unseen). A change on an object whose behaviours have not started yet waits a frame.
// It also answers where an object shows on screen, for scripted taps.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/subsystem.h"
#include "platform/render/bounds.h"

namespace qm {

class Camera;
class Component;
class Renderer;
class Transform;
class World;
struct ClassInfo;

class Visibility final : public Subsystem {
 public:
  Visibility();
  void visibility(Runtime& runtime) override;
  // The object's collider centre (else its renderer's, else its position) in pixels through the
  // first live camera, in creation order, that renders the object's layer.
  std::optional<glm::vec2> screenPointOf(Runtime& runtime, const GameObject& object) override;

 private:
  struct View {
    Rect rect;
    glm::vec3 position;
    glm::vec3 forward;
    float nearPlane;
    float farPlane;
    int cullingMask;
  };
  // A live renderer and the answer of its last look. The answer stands, without a look, while
  // the renderer's transform and layer stay as they were and the views' edges have drifted less
  // than `restsUntil` (on the scale of drift_) since: most renderers lie far from every edge.
  struct Watch {
    Renderer* renderer;
    const Transform* transform;
    ObjectId id;          // the renderer's
    std::uint64_t stamp;  // the transform's change count at the look
    int layer;
    bool seen;
    double restsUntil;  // NaN or less than drift_: look again
  };
  enum class Kind : unsigned char { Other, Renderer, Camera };
  // By the component's registered class, found once per class: far cheaper than a cast.
  Kind kindOf(const Component& component);
  // Brings the lists of live renderers and cameras and the views up to date.
  void gather(Runtime& runtime);
  void walkAll(World& world);
  // Takes renderers that stopped off the list and adds those that went live, when all of them
  // are on objects made since the last look; false (nothing changed) when that cannot be told.
  bool followRenderers(World& world);
  static Watch freshWatch(Renderer& renderer);
  // The watch of a renderer that was in the last list (taken from there, `last` on), or a new one.
  Watch carriedOver(Renderer& renderer, std::size_t& last) const;
  // Adds how far the views' edges moved since the last frame to drift_, or wakes every watch
  // when the views changed in a way drift does not describe.
  void trackViews();
  // Whether some view sees the renderer (its bounds meet the view's rect, between the near and
  // far planes), and up to what drift_ that answer stands.
  void look(Watch& watch) const;

  static constexpr int kKindSlotBits = 8;
  std::array<std::pair<const ClassInfo*, Kind>, std::size_t{1} << kKindSlotBits> kinds_{};
  std::size_t kindsKnown_ = 0;

  std::vector<View> views_, lastViews_;
  // The total, over frames, of the largest move of any view's edge in each frame.
  double drift_ = 0.0;
  // The live renderers and cameras in the world's order, walked for again only when some
  // renderer or camera went live or stopped (each one that goes stops being live first). A
  // renderer that stays keeps its watch.
  std::vector<Watch> watches_, lastWatches_;
  std::vector<const Camera*> cameras_;
  std::uint64_t renderersAt_ = ~std::uint64_t{0};
  std::uint64_t startsAt_ = 0;
  // The ids of the world's newest objects at the last look.
  std::array<ObjectId, 8> newest_{};
  std::size_t newestCount_ = 0;
  std::uint64_t camerasAt_ = ~std::uint64_t{0};
  std::vector<Ref<Renderer>> shown_;  // renderers flagged visible by this system
  // Renderer::liveSetChanges() when shown_ was last swept: only a renderer that stops being
  // live can leave it stale.
  std::uint64_t shownSweptAt_ = ~std::uint64_t{0};
};

}  // namespace qm
