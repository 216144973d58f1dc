#include "presentation/thumb_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace qm {

namespace {

// What the camera shows inside the safe area, in world units.
Rect safeRect(const Camera& camera) {
  Rect view = camera.viewRect();
  glm::vec2 screen(std::max(Screen::width(), 1), std::max(Screen::height(), 1));
  glm::vec2 unitsPerPixel = view.size() / screen;
  SafeAreaInsets in = Screen::safeAreaInsets();
  return {view.min + glm::vec2(in.left, in.bottom) * unitsPerPixel,
          view.max - glm::vec2(in.right, in.top) * unitsPerPixel};
}

}  // namespace

void ThumbScale::describe(ClassBuilder<ThumbScale>& c) {
  c.field("Cam", &ThumbScale::Cam);
  c.field("designButton", &ThumbScale::designButton);
  c.field("share", &ThumbScale::share);
  c.field("extentMin", &ThumbScale::extentMin);
  c.field("extentMax", &ThumbScale::extentMax);
  c.field("restingPosition", &ThumbScale::restingPosition);
  c.field("margin", &ThumbScale::margin);
  c.field("keepInside", &ThumbScale::keepInside);
  c.field("keepSize", &ThumbScale::keepSize);
}

float ThumbScale::scaleFor(const Rect& safe, float viewHeight) const {
  float wanted = share * viewHeight / std::max(designButton, 1e-3f);
  // Held down where the grown extent would leave the safe area, on any side.
  glm::vec2 at(restingPosition);
  glm::vec2 room[2] = {at - (safe.min + margin), (safe.max - margin) - at};
  float cap = wanted;
  for (int axis = 0; axis < 2; ++axis) {
    if (extentMin[axis] < 0.0f) cap = std::min(cap, room[0][axis] / -extentMin[axis]);
    if (extentMax[axis] > 0.0f) cap = std::min(cap, room[1][axis] / extentMax[axis]);
  }
  return std::max(1.0f, cap);
}

void ThumbScale::placeKeptInside(const Rect& safe, float scale) {
  for (std::size_t i = 0; i < keepInside.size() && i < baseX_.size(); ++i) {
    GameObject* piece = keepInside[i].get();
    if (!piece) continue;
    float x = baseX_[i];
    float half = std::abs(piece->transform().localScale().x) * 0.5f;
    float room =
        ((x < 0 ? restingPosition.x - safe.min.x : safe.max.x - restingPosition.x) - margin) /
            scale -
        half;
    glm::vec3 place = piece->transform().localPosition();
    place.x = std::copysign(std::min(std::abs(x), std::max(room, 0.0f)), x);
    piece->transform().setLocalPosition(place);
  }
}

void ThumbScale::lateUpdate() {
  if (!Cam) return;
  if (!started_) {
    started_ = true;
    baseScale_ = transform().localScale();
    baseX_.clear();
    for (const Ref<GameObject>& piece : keepInside)
      baseX_.push_back(piece ? piece->transform().localPosition().x : 0.0f);
    keptScales_.clear();
    for (const Ref<GameObject>& piece : keepSize)
      keptScales_.push_back(piece ? piece->transform().localScale() : glm::vec3(1.0f));
  }
  Rect safe = safeRect(*Cam);
  if (safe.min == lastSafe_.min && safe.max == lastSafe_.max) return;
  lastSafe_ = safe;
  applied_ = scaleFor(safe, Cam->viewRect().size().y);
  transform().setLocalScale(baseScale_ * glm::vec3(applied_, applied_, 1.0f));
  placeKeptInside(safe, applied_);
  for (std::size_t i = 0; i < keepSize.size() && i < keptScales_.size(); ++i)
    if (keepSize[i])
      keepSize[i]->transform().setLocalScale(keptScales_[i] / glm::vec3(applied_, applied_, 1.0f));
}

}  // namespace qm
