/*
 * Moves the two control groups by the shift listed for the screen's ratio, then runs the layout
 * pass; the shifts are relative, so the scene's places must be restored before laying out again or
 * the moves add up.
 */
#include "run_interface/control_placement.h"

#include "platform/engine/engine.h"
#include "presentation/aspect_ratio.h"

namespace qm {

void ControlPlacement::shiftForTheScreensShape(GameObject* left, GameObject* right) {
  laidOutScreen_ = {Screen::width(), Screen::height()};
  laidOutInsets_ = Screen::safeAreaInsets();
  glm::vec2 ratio = AspectRatio::GetAspectRatio(Screen::width(), Screen::height());
  for (const AnchorShift& shift : kAnchorShifts) {
    if (ratio != shift.ratio) continue;
    if (left) left->transform().translate({shift.left, 0.0f, 0.0f}, Space::Self);
    if (right) right->transform().translate({shift.right, 0.0f, 0.0f}, Space::Self);
    break;
  }
}

void ControlPlacement::fitToTheScreen(const HudPieces& pieces) {
  // The pass works out the side margins of wider screens from the 16:9 shift, so it is looked up
  // whatever the current shape.
  AnchorShift wide{};
  for (const AnchorShift& shift : kAnchorShifts)
    if (shift.ratio == glm::vec2(16, 9)) wide = shift;
  control_layout::layOut(pieces, Screen::width(), Screen::height(), Screen::safeAreaInsets(),
                         wide.left, wide.right);
}

bool ControlPlacement::screenChanged() const {
  return laidOutScreen_ != glm::ivec2(Screen::width(), Screen::height()) ||
         !(laidOutInsets_ == Screen::safeAreaInsets());
}

}  // namespace qm
