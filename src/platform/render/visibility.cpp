#include "platform/render/visibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/behaviour_events.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace qm {

namespace {

constexpr double kLookNow = -std::numeric_limits<double>::infinity();
constexpr double kRestShare = 0.999;

bool rendersLayer(int cullingMask, int layer) {
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
}

void tell(Renderer& renderer, bool visible) {
  detail::forEachStartedBehaviour(renderer.gameObject(), [visible](Behaviour& b) {
    if (visible)
      b.onBecameVisible();
    else
      b.onBecameInvisible();
  });
}

}  // namespace

Visibility::Visibility() {
  views_.reserve(8);
  cameras_.reserve(8);
  lastViews_.reserve(8);
  watches_.reserve(1024);
  lastWatches_.reserve(1024);
  shown_.reserve(1024);
}

Visibility::Kind Visibility::kindOf(const Component& component) {
  // Open addressing by the class's address: a walk over every component of the world asks this
  // of each, and a scene has some dozens of classes.
  const ClassInfo* info = &component.classInfo();
  std::size_t slot =
      (reinterpret_cast<std::uintptr_t>(info) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - kKindSlotBits);
  for (;; slot = (slot + 1) % kinds_.size()) {
    if (kinds_[slot].first == info) return kinds_[slot].second;
    if (!kinds_[slot].first) break;
  }
  Kind kind = dynamic_cast<const Renderer*>(&component) ? Kind::Renderer
              : dynamic_cast<const Camera*>(&component) ? Kind::Camera
                                                        : Kind::Other;
  // Kept while the table stays at most half full, so that every lookup ends soon.
  if (2 * (kindsKnown_ + 1) <= kinds_.size()) {
    kinds_[slot] = {info, kind};
    ++kindsKnown_;
  }
  return kind;
}

void Visibility::walkAll(World& world) {
  std::swap(watches_, lastWatches_);
  watches_.clear();
  cameras_.clear();
  std::size_t last = 0;
  for (const auto& object : world.objects())
    for (const auto& component : object->components()) {
      // Live means enabled on an object active in the hierarchy.
      if (!component->isActiveAndEnabled()) continue;
      Kind kind = kindOf(*component);
      if (kind == Kind::Renderer) {
        auto* renderer = static_cast<Renderer*>(component.get());
        watches_.push_back(carriedOver(*renderer, last));
      } else if (kind == Kind::Camera)
        cameras_.push_back(static_cast<const Camera*>(component.get()));
    }
}

bool Visibility::followRenderers(World& world) {
  // The world keeps its order and adds at the end: the objects made since the last look at the
  // list are those after the newest of the then newest objects that is still there.
  const auto& objects = world.objects();
  std::size_t from = objects.size();
  auto recalled = [this](ObjectId id) {
    return std::find(newest_.begin(), newest_.begin() + newestCount_, id) !=
           newest_.begin() + newestCount_;
  };
  while (from > 0 && !recalled(objects[from - 1]->id())) --from;
  if (from == 0) return false;
  // Every renderer that went live is on one of them and live still, or the whole world is
  // walked: one on an older object must go to its place in the order.
  std::uint64_t started = Renderer::liveStarts() - startsAt_;
  std::uint64_t found = 0;
  auto eachNewRenderer = [&](auto&& fn) {
    for (std::size_t i = from; i < objects.size(); ++i)
      for (const auto& component : objects[i]->components())
        if (component->isActiveAndEnabled() && kindOf(*component) == Kind::Renderer)
          fn(*static_cast<Renderer*>(component.get()));
  };
  eachNewRenderer([&found](Renderer&) { ++found; });
  if (found != started) return false;
  if (Renderer::liveSetChanges() - renderersAt_ != started)
    std::erase_if(watches_, [](const Watch& watch) {
      auto* renderer = static_cast<Renderer*>(detail::resolveObject(watch.id));
      return !renderer || !renderer->isActiveAndEnabled();
    });
  // A new watch looks at once.
  eachNewRenderer([this](Renderer& renderer) { watches_.push_back(freshWatch(renderer)); });
  return true;
}

Visibility::Watch Visibility::freshWatch(Renderer& renderer) {
  return Watch{&renderer, &renderer.transform(), renderer.id(), 0, 0, false, kLookNow};
}

Visibility::Watch Visibility::carriedOver(Renderer& renderer, std::size_t& last) const {
  // The last list is in the world's order too, and the world never reorders what stays in it:
  // a renderer that was live then is found at `last` or later, past those that stopped (or went
  // away: only their ids are safe to look at).
  for (; last < lastWatches_.size(); ++last) {
    const Watch& before = lastWatches_[last];
    if (before.id == renderer.id()) return lastWatches_[last++];
    auto* stillThere = static_cast<Renderer*>(detail::resolveObject(before.id));
    if (stillThere && stillThere->isActiveAndEnabled()) break;  // `renderer` is new before it
  }
  return freshWatch(renderer);
}

void Visibility::gather(Runtime& runtime) {
  World& world = runtime.world();
  bool renderersChanged = renderersAt_ != Renderer::liveSetChanges();
  if (camerasAt_ != Camera::liveSetChanges() || (renderersChanged && !followRenderers(world)))
    walkAll(world);
  renderersAt_ = Renderer::liveSetChanges();
  startsAt_ = Renderer::liveStarts();
  camerasAt_ = Camera::liveSetChanges();
  // The lists now hold every live renderer of the world as it stands: its newest objects mark
  // where the next look begins.
  const auto& objects = world.objects();
  newestCount_ = std::min(objects.size(), newest_.size());
  for (std::size_t i = 0; i < newestCount_; ++i)
    newest_[i] = objects[objects.size() - newestCount_ + i]->id();
  std::swap(views_, lastViews_);
  views_.clear();
  for (const Camera* camera : cameras_) {
    const Transform& t = camera->transform();
    views_.push_back(View{camera->viewRect(), t.position(), glm::normalize(t.forward()),
                          camera->nearClipPlane(), camera->farClipPlane(), camera->cullingMask()});
  }
  trackViews();
}

void Visibility::trackViews() {
  // A view that only slid in its own plane changes no renderer's depth test: with the view
  // straight along z, the depth of a box is its z against the camera's, whatever x and y are.
  // Only then do the answers of renderers away from the view's edges stand.
  bool slidOnly = views_.size() == lastViews_.size();
  double moved = 0.0;
  for (std::size_t i = 0; slidOnly && i < views_.size(); ++i) {
    const View& now = views_[i];
    const View& before = lastViews_[i];
    slidOnly = now.forward.x == 0.0f && now.forward.y == 0.0f && now.forward == before.forward &&
               now.position.z == before.position.z && now.nearPlane == before.nearPlane &&
               now.farPlane == before.farPlane && now.cullingMask == before.cullingMask;
    for (int axis = 0; axis < 2; ++axis)
      moved = std::max({moved, std::abs(double(now.rect.min[axis]) - double(before.rect.min[axis])),
                        std::abs(double(now.rect.max[axis]) - double(before.rect.max[axis]))});
  }
  if (slidOnly && std::isfinite(moved)) {
    drift_ += moved;
    return;
  }
  for (Watch& watch : watches_) watch.restsUntil = kLookNow;
}

void Visibility::look(Watch& watch) const {
  const Renderer& renderer = *watch.renderer;
  Bounds bounds = renderer.bounds();
  Rect area{glm::vec2(bounds.min()), glm::vec2(bounds.max())};
  watch.stamp = watch.transform->changeCount();
  watch.layer = renderer.gameObject().layer();
  // How far every edge of a view may move before some overlaps() below answers otherwise: the
  // gap to the box while apart, the depth of the overlap while overlapping. The depth tests
  // stand as long as the views only slide (see trackViews).
  double rest = std::numeric_limits<double>::infinity();
  auto apart = [&area](const Rect& r) {
    return std::max({double(area.min.x) - r.max.x, double(r.min.x) - area.max.x,
                     double(area.min.y) - r.max.y, double(r.min.y) - area.max.y});
  };
  auto overlapDepth = [&area](const Rect& r) {
    return std::min({double(r.max.x) - area.min.x, double(area.max.x) - r.min.x,
                     double(r.max.y) - area.min.y, double(area.max.y) - r.min.y});
  };
  watch.seen = false;
  for (const View& view : views_) {
    if (!rendersLayer(view.cullingMask, watch.layer)) continue;
    if (!view.rect.overlaps(area)) {
      rest = std::min(rest, apart(view.rect));
      continue;
    }
    float depth = glm::dot(bounds.center - view.position, view.forward);
    float spread = glm::dot(bounds.extents, glm::abs(view.forward));
    if (depth + spread >= view.nearPlane && depth - spread <= view.farPlane) {
      // Seen while this view overlaps it, whatever the others do.
      watch.seen = true;
      rest = overlapDepth(view.rect);
      break;
    }
  }
  // A little short of the exact room, for the rounding of the sums; NaN (a box or view not
  // finite) looks again next frame.
  watch.restsUntil = drift_ + rest * kRestShare;
}

void Visibility::visibility(Runtime& runtime) {
  gather(runtime);
  bool hidden = false;
  for (Watch& watch : watches_) {
    Renderer* renderer = watch.renderer;
    if (!(drift_ < watch.restsUntil) || watch.transform->changeCount() != watch.stamp ||
        renderer->gameObject().layer() != watch.layer)
      look(watch);
    bool visible = watch.seen;
    if (visible == renderer->isVisible()) continue;
    if (detail::awaitsStart(renderer->gameObject())) continue;
    renderer->setVisible(visible);
    if (visible) shown_.emplace_back(renderer);
    hidden = hidden || !visible;
    tell(*renderer, visible);
  }
  // Renderers that were seen and have been switched off, deactivated or removed since: only
  // after some renderer stopped being live, or went unseen and left a stale entry.
  if (!hidden && shownSweptAt_ == Renderer::liveSetChanges()) return;
  shownSweptAt_ = Renderer::liveSetChanges();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    Renderer* renderer = shown_[i].get();
    if (!renderer || !renderer->isVisible()) continue;
    if (!renderer->isActiveAndEnabled()) {
      renderer->setVisible(false);
      tell(*renderer, false);
      continue;
    }
    shown_[kept++] = shown_[i];
  }
  shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(kept), shown_.end());
}

std::optional<glm::vec2> Visibility::screenPointOf(Runtime& runtime, const GameObject& object) {
  const Camera* chosen = nullptr;
  for (const auto& candidate : runtime.world().objects()) {
    if (!candidate->activeInHierarchy()) continue;
    for (const auto& component : candidate->components()) {
      if (!component->isActiveAndEnabled() || kindOf(*component) != Kind::Camera) continue;
      auto* camera = static_cast<const Camera*>(component.get());
      if (rendersLayer(camera->cullingMask(), object.layer())) {
        chosen = camera;
        break;
      }
    }
    if (chosen) break;
  }
  if (!chosen) return std::nullopt;

  glm::vec3 point = object.transform().position();
  if (PhysicsWorld* physics = runtime.subsystem<PhysicsWorld>()) physics->sync();
  if (auto* collider = object.getComponent<Collider>(); collider && collider->isActiveAndEnabled())
    point = glm::vec3(collider->footprint().center(), point.z);
  else if (auto* renderer = object.getComponent<Renderer>())
    point = renderer->bounds().center;
  return glm::vec2(chosen->worldToScreenPoint(point));
}

}  // namespace qm
