#include "run_interface/lives_row.h"

#include "platform/core/game_object.h"

namespace qm {

void LivesRow::describe(ClassBuilder<LivesRow>& c) {
  c.field("hearts", &LivesRow::hearts);
  c.field("count", &LivesRow::count);
  c.field("pill", &LivesRow::pill);
}

void LivesRow::start() {
  heartPlaces_.clear();
  for (const Ref<GameObject>& heart : hearts)
    heartPlaces_.push_back(heart ? heart->transform().localPosition() : glm::vec3(0.0f));
  if (count) countPlace_ = count->transform().localPosition();
  if (pill) {
    pillPlace_ = pill->transform().localPosition();
    pillScale_ = pill->transform().localScale();
  }
}

// After the frame step that hid a heart, so the row is closed up before it is drawn.
void LivesRow::lateUpdate() {
  int shown = 0;
  for (const Ref<GameObject>& heart : hearts)
    if (heart && heart->activeSelf()) ++shown;
  if (shown != laidOutFor_) closeUp(shown);
}

void LivesRow::closeUp(int shown) {
  laidOutFor_ = shown;
  if (heartPlaces_.size() != hearts.size()) return;
  // The hearts still shown take the first places, in their order.
  std::size_t place = 0;
  for (const Ref<GameObject>& heart : hearts)
    if (heart && heart->activeSelf()) heart->transform().setLocalPosition(heartPlaces_[place++]);
  float step = heartPlaces_.size() > 1 ? heartPlaces_[1].x - heartPlaces_[0].x : 0.0f;
  float closed = step * static_cast<float>(hearts.size() - place);
  if (count) count->transform().setLocalPosition(countPlace_ - glm::vec3(closed, 0.0f, 0.0f));
  if (pill) {
    // Narrower by the hearts gone, its left end kept.
    pill->transform().setLocalScale(pillScale_ - glm::vec3(closed, 0.0f, 0.0f));
    pill->transform().setLocalPosition(pillPlace_ - glm::vec3(closed * 0.5f, 0.0f, 0.0f));
  }
}

}  // namespace qm
