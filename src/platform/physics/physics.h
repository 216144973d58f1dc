#pragma once
// Ray casts for behaviours, on the running engine's physics world. A ray meets live colliders,
// triggers included, on the layers of `layerMask` (bit n for layer n; ~0 is every layer), and
// reports the first one it enters. A ray that starts inside a collider does not meet that one.
// Rays in the x-y plane see colliders as collision does (their z range plays no part); rays
// that move in z (through a camera) meet a collider only within its z range, so the nearest in
// z is hit first.
#include <glm/glm.hpp>
#include <limits>

#include "platform/physics/ray.h"
#include "platform/physics/raycast_hit.h"

namespace qm {

class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // From `origin` along `direction` (any length but zero) for up to maxDistance world units.
  static bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kAllLayers);
  static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers);
  // What the camera shows at a screen point (pixels, origin bottom-left): the nearest collider
  // on a layer the camera renders, at any distance in front of its near plane. Physics stands
  // below the cameras (render), so the camera's own type is the caller's to know: anything with
  // screenPointToRay(point) and cullingMask() as Camera has them.
  template <class CameraLike>
  static bool pick(const CameraLike& camera, glm::vec2 screenPoint, RaycastHit& hit) {
    return raycast(camera.screenPointToRay(screenPoint), hit, kInfinity, camera.cullingMask());
  }
};

}  // namespace qm
