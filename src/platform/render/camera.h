#pragma once
// An orthographic camera looking along its transform's forward (+z when unrotated).
// orthographicSize is half the view height in world units; the width follows from the aspect,
// which is the screen's (Runtime::screenSize()) unless set. Screen points are pixels with the
// origin at the bottom-left of the screen; the camera covers the whole screen.
// Cameras draw in depth order (low first); each draws the layers in its cullingMask (bit n for
// layer n) after clearing as its clearFlags say.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/physics/ray.h"
#include "platform/render/bounds.h"

namespace qm {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera : public Component {
  QM_CLASS(Camera)
 public:
  // Scene fields: orthographicSize, aspect (0 = the screen's), depth, clearFlags (0 solid
  // colour, 1 depth only, 2 nothing), backgroundColor, cullingMask, nearClipPlane, farClipPlane.
  static void describe(ClassBuilder<Camera>& c);

  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float size) { orthographicSize_ = size; }
  // Width over height of the view.
  float aspect() const;
  void setAspect(float aspect) { aspect_ = aspect; }
  // Follows the screen again.
  void resetAspect() { aspect_ = 0.0f; }

  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  glm::vec4 backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(glm::vec4 color) { backgroundColor_ = color; }
  int cullingMask() const { return cullingMask_; }
  void setCullingMask(int mask) { cullingMask_ = mask; }
  bool rendersLayer(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask_) >> layer) & 1u;
  }
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  void setClipPlanes(float nearPlane, float farPlane) {
    near_ = nearPlane;
    far_ = farPlane;
  }

  // The screen in pixels (Runtime::screenSize()).
  glm::ivec2 pixelSize() const;
  int pixelWidth() const { return pixelSize().x; }
  int pixelHeight() const { return pixelSize().y; }

  // x, y in pixels; z is the distance in front of the camera in world units.
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  // The inverse: z of the screen point is the distance in front of the camera.
  glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
  // From the near plane at the screen point, along the camera's forward.
  Ray screenPointToRay(glm::vec2 screen) const;
  // What the camera sees in the x-y plane, in world units (its rotation about z ignored).
  Rect viewRect() const;

  // World to camera space (camera at the origin looking down +z, scale ignored).
  glm::mat4 worldToCamera() const;
  // Camera space to clip space (x, y in [-1, 1]; z from near to far maps to [-1, 1]).
  glm::mat4 projection() const;

  void onEnable() override { ++liveSetChanges_; }
  void onDisable() override { ++liveSetChanges_; }
  // Grows whenever any camera goes live or stops being live (main thread only).
  static std::uint64_t liveSetChanges() { return liveSetChanges_; }

 private:
  static inline std::uint64_t liveSetChanges_ = 0;
  float orthographicSize_ = 5.0f;
  float aspect_ = 0.0f;
  float depth_ = 0.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  glm::vec4 backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
  int cullingMask_ = -1;
  float near_ = 0.3f;
  float far_ = 1000.0f;
};

}  // namespace qm
