#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/shape_queries.h"

namespace qm {

namespace {

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// A box seen edge-on has no area; keep a sliver of it so the overlap and distance tests still
// see a convex shape with a direction.
constexpr float kMinHalfWidth = 1e-4f;

// The box's shadow is the sum of its three half-axes' shadows, each a segment through the
// centre. Pointing them all into the upper half-plane and taking them by angle walks the outline
// counter-clockwise, one edge per axis and side. Axes seen end-on drop out, axes seen along the
// same line join into one, and a shadow with no area gets a sliver across it.
struct Outline {
  glm::vec2 axes[3];
  int count = 0;

  void add(glm::vec2 axis) {
    float length = glm::length(axis);
    if (!(length > 0.0f)) return;
    for (int i = 0; i < count; ++i) {
      float longer = std::max(length, glm::length(axes[i]));
      if (std::abs(cross(axes[i], axis)) <= kMinHalfWidth * longer) {
        axes[i] = upward(axes[i] + (glm::dot(axes[i], axis) < 0.0f ? -axis : axis));
        return;
      }
    }
    axes[count++] = upward(axis);
  }

  void keepArea() {
    // Two opposite axes that joined may have cancelled out.
    count = static_cast<int>(
        std::remove_if(axes, axes + count, [](glm::vec2 a) { return !(glm::length(a) > 0.0f); }) -
        axes);
    if (count == 0) {
      axes[count++] = {kMinHalfWidth, 0.0f};
      axes[count++] = {0.0f, kMinHalfWidth};
    } else if (count == 1) {
      axes[count++] =
          upward(glm::vec2(-axes[0].y, axes[0].x) / glm::length(axes[0]) * kMinHalfWidth);
    }
  }

  static glm::vec2 upward(glm::vec2 axis) {
    return axis.y < 0.0f || (axis.y == 0.0f && axis.x < 0.0f) ? -axis : axis;
  }

  void sortByAngle() {
    // All lie in the upper half-plane, so a positive cross product orders two of them.
    for (int i = 1; i < count; ++i)
      for (int k = i; k > 0 && cross(axes[k], axes[k - 1]) > 0.0f; --k)
        std::swap(axes[k], axes[k - 1]);
  }

  // Corner k has the first k axes forward and the rest back, then the same with every sign
  // turned round: -a-b, a-b, a+b, -a+b for two axes.
  void corners(Footprint& out) const {
    out.count = 2 * count;
    for (int k = 0; k < out.count; ++k) {
      glm::vec2 corner(0.0f);
      for (int i = 0; i < count; ++i) {
        bool forward = k < count ? i < k : i >= k - count;
        corner += forward ? axes[i] : -axes[i];
      }
      out.points[k] = corner;
    }
  }
};

}  // namespace

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
  c.field("center", &BoxCollider::center_);
  c.field("size", &BoxCollider::size_);
  describeCollider(c);
}

void BoxCollider::setCenter(glm::vec3 center) {
  if (center == center_) return;
  center_ = center;
  shapeEdited();
}

void BoxCollider::setSize(glm::vec3 size) {
  if (size == size_) return;
  size_ = size;
  shapeEdited();
}

void BoxCollider::buildFootprint(Footprint& out) {
  const glm::mat4& m = transform().localToWorld();
  glm::vec3 c(m * glm::vec4(center_, 1.0f));
  glm::vec3 ax = glm::vec3(m[0]) * (size_.x * 0.5f);
  glm::vec3 ay = glm::vec3(m[1]) * (size_.y * 0.5f);
  glm::vec3 az = glm::vec3(m[2]) * (size_.z * 0.5f);

  Outline outline;
  for (glm::vec3 axis : {ax, ay, az}) outline.add(glm::vec2(axis));
  outline.keepArea();
  outline.sortByAngle();
  outline.corners(out);
  shapes::edgeNormals(out.points, out.count, out.normals);
  out.origin = glm::vec2(c);
  out.radius = 0.0f;
  glm::vec2 half(0.0f);
  for (int i = 0; i < outline.count; ++i) half += glm::abs(outline.axes[i]);
  out.boundsMin = out.origin - half;
  out.boundsMax = out.origin + half;
  float depth = std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z);
  out.zMin = c.z - depth;
  out.zMax = c.z + depth;
}

}  // namespace qm
