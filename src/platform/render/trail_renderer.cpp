#include "platform/render/trail_renderer.h"

#include <cassert>

#include "platform/core/transform.h"

namespace qm {

void TrailRenderer::describe(ClassBuilder<TrailRenderer>& c) {
  c.field("time", &TrailRenderer::time_);
  c.field("startWidth", &TrailRenderer::startWidth_);
  c.field("endWidth", &TrailRenderer::endWidth_);
  c.field("startColor", &TrailRenderer::startColor_);
  c.field("endColor", &TrailRenderer::endColor_);
  c.field("minVertexDistance", &TrailRenderer::minVertexDistance_);
  c.field("material", &TrailRenderer::material_);
  c.field("emitting", &TrailRenderer::emitting_);
  c.field("sortingOrder", &TrailRenderer::sortingOrder_);
}

const TrailRenderer::Point& TrailRenderer::point(int newestFirst) const {
  assert(newestFirst >= 0 && newestFirst < count_);
  return points_[(head_ - newestFirst + kMaxPoints) % kMaxPoints];
}

void TrailRenderer::sample(double now) {
  // Age out from the oldest end.
  while (count_ > 0 && now - point(count_ - 1).time > time_) --count_;
  if (!emitting_) return;
  glm::vec3 here = transform().position();
  // The newest point follows the object until it is far enough from the one before it; then it
  // stays and a new head is laid. This keeps the streak attached without a point per frame.
  if (count_ >= 2 && glm::distance(here, point(1).position) < minVertexDistance_) {
    points_[head_] = Point{here, now};
    return;
  }
  head_ = (head_ + 1) % kMaxPoints;
  points_[head_] = Point{here, now};
  if (count_ < kMaxPoints) ++count_;
}

void TrailRenderer::copyStateFrom(const Component&) { clear(); }

}  // namespace qm
