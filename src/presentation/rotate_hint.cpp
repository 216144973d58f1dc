#include "presentation/rotate_hint.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace qm {

void RotateHint::describe(ClassBuilder<RotateHint>& c) {
  c.field("hintCamera", &RotateHint::hintCamera).setRequired(true);
  c.field("panel", &RotateHint::panel).setRequired(true);
  c.field("contentWidth", &RotateHint::contentWidth);
  c.field("contentHeight", &RotateHint::contentHeight);
  c.field("pauseTarget", &RotateHint::pauseTarget);
  c.field("pauseOperation", &RotateHint::pauseOperation);
}

void RotateHint::start() {
  // Hidden to begin with, whatever the scene says; the first check shows it if it must.
  showing_ = true;
  show(false);
  update();
}

void RotateHint::update() {
  bool wanted = portrait(Screen::width(), Screen::height());
  if (wanted) {
    // The whole hint fits across and down, whatever the portrait shape.
    float aspect = hintCamera ? hintCamera->aspect() : 1.0f;
    float half = std::max(contentHeight * 0.5f, contentWidth * 0.5f / std::max(aspect, 0.01f));
    if (hintCamera) hintCamera->setOrthographicSize(half);
  }
  if (wanted != showing_) show(wanted);
  // The hint covers the screen: a tap on it must not reach the buttons hidden behind it. The
  // hint is the first object of its scene, so nothing has read this frame's input yet.
  if (showing_) input().swallowFrame();
}

void RotateHint::show(bool on) {
  showing_ = on;
  if (hintCamera) hintCamera->setEnabled(on);
  if (panel) panel->setActive(on);
  if (on && pauseTarget) pauseTarget->sendMessage(pauseOperation);
}

}  // namespace qm
