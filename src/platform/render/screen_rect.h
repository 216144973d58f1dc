#pragma once
// Where a drawn object lands on the screen: the box around its renderer's quad and its text, in
// pixels with the origin at the bottom-left (as screen points everywhere), through the camera
// that draws it. Layouts are checked with it as a player sees them.
#include <optional>

#include "platform/render/bounds.h"

namespace qm {

class Camera;
class Runtime;
class GameObject;

// The camera that draws `object`: of the live cameras whose layers include the object's, the
// one drawn last (highest depth), since what it draws is on top. Null when none does.
const Camera* drawingCameraOf(Runtime& runtime, const GameObject& object);

// Nothing when the object has no live renderer or text that draws something, or no camera
// draws its layer. The box may reach past the screen's edges.
std::optional<Rect> screenRectOf(Runtime& runtime, const GameObject& object);

}  // namespace qm
