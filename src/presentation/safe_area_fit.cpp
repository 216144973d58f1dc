#include "presentation/safe_area_fit.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace qm {

void SafeAreaFit::describe(ClassBuilder<SafeAreaFit>& c) {
  c.field("frameSize", &SafeAreaFit::frameSize);
}

void SafeAreaFit::lateUpdate() {
  Camera* camera = gameObject().getComponent<Camera>();
  if (!camera) return;
  if (!started_) {
    started_ = true;
    home_ = transform().position();
  }
  // A size that is not the one set here was chosen by someone else (the menu's shape rule).
  if (camera->orthographicSize() != fittedSize_) chosenSize_ = camera->orthographicSize();

  glm::vec2 screen(std::max(Screen::width(), 1), std::max(Screen::height(), 1));
  SafeAreaInsets insets = Screen::safeAreaInsets();
  glm::vec2 safeLow(insets.left, insets.bottom);
  glm::vec2 safeSize = glm::max(screen - safeLow - glm::vec2(insets.right, insets.top), 1.0f);
  // Half the view's height such that the frame fits the safe area across and down.
  float needed = std::max(frameSize.x * 0.5f * screen.y / safeSize.x,
                          frameSize.y * 0.5f * screen.y / safeSize.y);
  bool insetsCut = insets.left || insets.top || insets.right || insets.bottom;
  float size = insetsCut ? std::max(chosenSize_, needed) : chosenSize_;
  camera->setOrthographicSize(size);
  fittedSize_ = size;

  float unitsPerPixel = 2.0f * size / screen.y;
  glm::vec2 offCentre = (safeLow + safeSize * 0.5f - screen * 0.5f) * unitsPerPixel;
  transform().setPosition(home_ - glm::vec3(offCentre, 0.0f));
}

}  // namespace qm
