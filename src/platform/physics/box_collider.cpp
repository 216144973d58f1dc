#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"

namespace qm {

namespace {

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// A box seen edge-on (a coin at a quarter turn) has no area; keep a sliver of it so the overlap
// and distance tests still see a convex shape with a direction.
constexpr float kMinHalfWidth = 1e-4f;

void keepArea(glm::vec2& a, glm::vec2& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (std::abs(cross(a, b)) > kMinHalfWidth * std::max(la, lb)) return;
  if (la == 0.0f && lb == 0.0f) {
    a = {kMinHalfWidth, 0.0f};
    b = {0.0f, kMinHalfWidth};
  } else if (la < lb) {
    a = glm::vec2(-b.y, b.x) / lb * kMinHalfWidth;
  } else {
    b = glm::vec2(-a.y, a.x) / la * kMinHalfWidth;
  }
}

}  // namespace

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
  c.field("center", &BoxCollider::center);
  c.field("size", &BoxCollider::size);
  describeCollider(c);
}

void BoxCollider::buildFootprint(Footprint& out) {
  builtCenter_ = center;
  builtSize_ = size;
  const glm::mat4& m = transform().localToWorld();
  glm::vec3 c(m * glm::vec4(center, 1.0f));
  glm::vec3 ax = glm::vec3(m[0]) * (size.x * 0.5f);
  glm::vec3 ay = glm::vec3(m[1]) * (size.y * 0.5f);
  glm::vec3 az = glm::vec3(m[2]) * (size.z * 0.5f);

  glm::vec2 a(ax), b(ay);
  keepArea(a, b);
  // A mirrored object turns the corner order around; the outline stays counter-clockwise.
  if (cross(a, b) < 0.0f) b = -b;
  out.origin = glm::vec2(c);
  out.count = 4;
  out.radius = 0.0f;
  out.points[0] = -a - b;
  out.points[1] = a - b;
  out.points[2] = a + b;
  out.points[3] = -a + b;
  glm::vec2 half = glm::abs(a) + glm::abs(b);
  out.boundsMin = out.origin - half;
  out.boundsMax = out.origin + half;
  float depth = std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z);
  out.zMin = c.z - depth;
  out.zMax = c.z + depth;
}

}  // namespace qm
