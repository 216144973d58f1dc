#include "platform/render/visibility.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_info.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/behaviour_events.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace qm {

namespace {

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
  kinds_.reserve(64);
  views_.reserve(8);
  cameras_.reserve(8);
  renderers_.reserve(1024);
  shown_.reserve(1024);
}

Visibility::Kind Visibility::kindOf(const Component& component) {
  const ClassInfo* info = &component.classInfo();
  for (const auto& [known, kind] : kinds_)
    if (known == info) return kind;
  Kind kind = dynamic_cast<const Renderer*>(&component) ? Kind::Renderer
              : dynamic_cast<const Camera*>(&component) ? Kind::Camera
                                                        : Kind::Other;
  kinds_.emplace_back(info, kind);
  return kind;
}

void Visibility::gather(Engine& engine) {
  if (renderersAt_ != Renderer::liveSetChanges() || camerasAt_ != Camera::liveSetChanges()) {
    renderersAt_ = Renderer::liveSetChanges();
    camerasAt_ = Camera::liveSetChanges();
    renderers_.clear();
    cameras_.clear();
    for (const auto& object : engine.world().objects())
      for (const auto& component : object->components()) {
        // Live means enabled on an object active in the hierarchy.
        if (!component->isActiveAndEnabled()) continue;
        Kind kind = kindOf(*component);
        if (kind == Kind::Renderer)
          renderers_.push_back(static_cast<Renderer*>(component.get()));
        else if (kind == Kind::Camera)
          cameras_.push_back(static_cast<const Camera*>(component.get()));
      }
  }
  views_.clear();
  for (const Camera* camera : cameras_) {
    const Transform& t = camera->transform();
    views_.push_back(View{camera->viewRect(), t.position(), glm::normalize(t.forward()),
                          camera->nearClipPlane(), camera->farClipPlane(), camera->cullingMask()});
  }
}

bool Visibility::seen(const Renderer& renderer) const {
  Bounds bounds = renderer.bounds();
  Rect area{glm::vec2(bounds.min()), glm::vec2(bounds.max())};
  int layer = renderer.gameObject().layer();
  for (const View& view : views_) {
    if (!rendersLayer(view.cullingMask, layer) || !view.rect.overlaps(area)) continue;
    float depth = glm::dot(bounds.center - view.position, view.forward);
    float spread = glm::dot(bounds.extents, glm::abs(view.forward));
    if (depth + spread >= view.nearPlane && depth - spread <= view.farPlane) return true;
  }
  return false;
}

void Visibility::visibility(Engine& engine) {
  gather(engine);
  for (Renderer* renderer : renderers_) {
    bool visible = seen(*renderer);
    if (visible == renderer->isVisible()) continue;
    if (detail::awaitsStart(renderer->gameObject())) continue;
    renderer->setVisible(visible);
    if (visible) shown_.emplace_back(renderer);
    tell(*renderer, visible);
  }
  // Renderers that were seen and have been switched off, deactivated or removed since.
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

std::optional<glm::vec2> Visibility::screenPointOf(Engine& engine, const GameObject& object) {
  const Camera* chosen = nullptr;
  for (const auto& candidate : engine.world().objects()) {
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
  if (PhysicsWorld* physics = engine.subsystem<PhysicsWorld>()) physics->sync();
  if (auto* collider = object.getComponent<Collider>(); collider && collider->isActiveAndEnabled())
    point = glm::vec3(collider->footprint().center(), point.z);
  else if (auto* renderer = object.getComponent<Renderer>())
    point = renderer->bounds().center;
  return glm::vec2(chosen->worldToScreenPoint(point));
}

}  // namespace qm
