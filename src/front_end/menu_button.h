#pragma once
// What the front end's buttons share: a button is a scene object with a collider and a
// renderer, found by casting the touch ray through a camera, and shown with one of its two
// faces (0 the normal look, 1 the pressed look).
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace qm {

inline constexpr int kNormalFace = 0;
inline constexpr int kPressedFace = 1;

// The name of the first object whose collider the ray from `camera` through the pointer meets;
// false (name untouched) when it meets none or there is no camera.
bool objectUnderPointer(const Camera* camera, std::string& name);

// Gives the renderer's main texture the face; a missing renderer or face changes nothing.
// The renderer gets its own material copy on the first change only.
void showButtonFace(Renderer* renderer, const std::vector<Ref<Texture>>& faces, int face);

}  // namespace qm
