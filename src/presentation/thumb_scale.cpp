/*
 * Enlarges an object so its buttons take a wanted share of the view's height, then corrects the
 * pieces listed with it. The first late step with a camera stores the scene's scales and places;
 * whenever the safe area changes, a scale is picked and applied, some pieces are pulled inwards
 * and others have the growth undone.
 */
#include "presentation/thumb_scale.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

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

// The box around everything `object` and its descendants draw, in world units.
std::optional<Rect> drawnExtent(const GameObject& object) {
  // Stays empty when nothing in the subtree has a renderer; the first drawn child starts the box,
  // so no blank rectangle at the origin widens it.
  std::optional<Rect> box;
  if (const Renderer* renderer = object.getComponent<Renderer>()) {
    Bounds b = renderer->bounds();
    box = Rect{glm::vec2(b.min()), glm::vec2(b.max())};
  }
  for (const Transform* child : object.transform().children())
    if (std::optional<Rect> inner = drawnExtent(child->gameObject())) {
      if (!box) box = inner;
      box->min = glm::min(box->min, inner->min);
      box->max = glm::max(box->max, inner->max);
    }
  return box;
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

// With share 0.15, a view 10 high and designButton 1, the wanted scale is 1.5. If the object rests
// at x = 5 with extentMax.x 2, and safe.max.x less the margin is 7.8, the cap is 2.8 / 2 = 1.4.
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
  // The result is never below 1, even where the scene's own size does not fit.
  return std::max(1.0f, cap);
}

void ThumbScale::placeKeptInside(const Rect& safe, float scale) {
  for (std::size_t i = 0; i < keepInside.size() && i < baseX_.size(); ++i) {
    GameObject* piece = keepInside[i].get();
    if (!piece) continue;
    std::optional<Rect> drawn = drawnExtent(*piece);
    if (!drawn) continue;
    // How far what the piece draws reaches past its origin on the side it stands on.
    float pieceX = piece->transform().position().x;
    float reach = baseX_[i] < 0 ? pieceX - drawn->min.x : drawn->max.x - pieceX;
    float room = (baseX_[i] < 0 ? restingPosition.x - safe.min.x : safe.max.x - restingPosition.x) -
                 margin - reach;
    glm::vec3 place = piece->transform().localPosition();
    // Pieces only move inwards from their scene x, at most to 0: scene x -3, room 3.6 and scale
    // 1.5 give -2.4.
    place.x = std::copysign(std::min(std::abs(baseX_[i]), std::max(room, 0.0f) / scale), baseX_[i]);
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
  // Starts from the stored scale so that repeated passes do not compound, and comes before
  // placeKeptInside, which measures what the pieces draw at the new scale.
  transform().setLocalScale(baseScale_ * glm::vec3(applied_, applied_, 1.0f));
  placeKeptInside(safe, applied_);
  // A stored scale of 1 becomes 1 / 1.5 under a growth of 1.5, which cancels it.
  for (std::size_t i = 0; i < keepSize.size() && i < keptScales_.size(); ++i)
    if (keepSize[i])
      keepSize[i]->transform().setLocalScale(keptScales_[i] / glm::vec3(applied_, applied_, 1.0f));
}

}  // namespace qm
