/*
 * Turns the camera's fields and transform into matrices, point conversions and a view rectangle.
 * Each call computes its result afresh, so nothing needs refreshing after a change. The
 * projection, both point conversions and the view rectangle share the same half extents,
 * orthographicSize_ by aspect(), and must stay in step.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/runtime.h"
#include "platform/core/transform.h"

namespace qm {

void Camera::describe(ClassBuilder<Camera>& c) {
  c.field("orthographicSize", &Camera::orthographicSize_);
  c.field("aspect", &Camera::aspect_);
  c.field("depth", &Camera::depth_);
  c.field("clearFlags", &Camera::clearFlags_);
  c.field("backgroundColor", &Camera::backgroundColor_);
  c.field("cullingMask", &Camera::cullingMask_);
  c.field("nearClipPlane", &Camera::near_);
  c.field("farClipPlane", &Camera::far_);
}

glm::ivec2 Camera::pixelSize() const {
  Runtime* runtime = Runtime::currentOrNull();
  // Without a runtime a fixed size stands in, giving an aspect of 16:9.
  return runtime ? runtime->screenSize() : glm::ivec2(1920, 1080);
}

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  glm::ivec2 size = pixelSize();
  // A screen of zero height gives 1 rather than a division by zero.
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

glm::mat4 Camera::worldToCamera() const {
  const Transform& t = transform();
  glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projection() const {
  float halfHeight = orthographicSize_;
  float halfWidth = halfHeight * aspect();
  glm::mat4 p(1.0f);
  p[0][0] = 1.0f / halfWidth;
  p[1][1] = 1.0f / halfHeight;
  // With near 0.3 and far 1000, z = 0.3 gives (0.6 - 1000.3) / 999.7 = -1. The planes must differ.
  p[2][2] = 2.0f / (far_ - near_);
  p[3][2] = -(far_ + near_) / (far_ - near_);
  return p;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  glm::vec3 local(worldToCamera() * glm::vec4(world, 1.0f));
  glm::vec2 half(orthographicSize_ * aspect(), orthographicSize_);
  glm::vec2 pixels(pixelSize());
  glm::vec2 ndc = glm::vec2(local) / half;
  // At size 5 on a 1080-pixel-high screen, local y 2.5 is 0.5 in ndc and lands at pixel 810.
  return {(ndc.x + 1.0f) * 0.5f * pixels.x, (ndc.y + 1.0f) * 0.5f * pixels.y, local.z};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
  glm::vec2 half(orthographicSize_ * aspect(), orthographicSize_);
  glm::vec2 pixels(pixelSize());
  glm::vec2 ndc(screen.x / pixels.x * 2.0f - 1.0f, screen.y / pixels.y * 2.0f - 1.0f);
  // Pixel 810 of 1080 goes back to ndc 0.5, then local y 2.5.
  glm::vec4 local(ndc * half, screen.z, 1.0f);
  return glm::vec3(glm::inverse(worldToCamera()) * local);
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
  return Ray{screenToWorldPoint({screen, near_}), glm::normalize(transform().forward())};
}

Rect Camera::viewRect() const {
  glm::vec2 centre(transform().position());
  glm::vec2 half(orthographicSize_ * aspect(), orthographicSize_);
  return Rect{centre - half, centre + half};
}

}  // namespace qm
