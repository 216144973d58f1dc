#include "platform/render/renderer.h"

#include <algorithm>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace qm {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::describe(ClassBuilder<Renderer>& c) {
  c.field("material", &Renderer::sharedMaterial_);
  c.field("sortingOrder", &Renderer::sortingOrder_);
}

void Renderer::setSharedMaterial(Material* material) {
  sharedMaterial_ = material;
  ownMaterial_.reset();
}

Material& Renderer::material() {
  if (!ownMaterial_) {
    if (Material* shared = sharedMaterial_.get())
      ownMaterial_ = shared->clone();
    else
      ownMaterial_ = std::make_unique<Material>(gameObject().name() + " (Instance)");
  }
  return *ownMaterial_;
}

Material* Renderer::drawnMaterial() const {
  return ownMaterial_ ? ownMaterial_.get() : sharedMaterial_.get();
}

Bounds Renderer::bounds() const {
  // Every visibility step asks every renderer; most of them have not moved since.
  const Transform& t = gameObject().transform();
  if (t.changeCount() == boundsStamp_) return bounds_;
  const glm::mat4& m = t.localToWorld();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f}) {
      glm::vec3 corner(m * glm::vec4(x, y, 0.0f, 1.0f));
      lo = glm::min(lo, corner);
      hi = glm::max(hi, corner);
    }
  bounds_ = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  boundsStamp_ = t.changeCount();
  return bounds_;
}

void Renderer::copyStateFrom(const Component& original) {
  // A copy of an object whose renderer has its own material gets its own copy of that material,
  // so the two never change each other.
  const auto& source = static_cast<const Renderer&>(original);
  ownMaterial_ = source.ownMaterial_ ? source.ownMaterial_->clone() : nullptr;
  visible_ = false;
}

}  // namespace qm
