#include "run_interface/in_game_ui_controller.h"

#include "platform/core/engine.h"

namespace qm {

void InGameUIController::describe(ClassBuilder<InGameUIController>& c) {
  c.field("isJumpButtonPressed", &InGameUIController::isJumpButtonPressed);
  c.field("isAttackButtonPressed", &InGameUIController::isAttackButtonPressed);
  WorldThemes::describeThemes(c);
  c.op("OnGameStart", &InGameUIController::OnGameStart);
}

void InGameUIController::onEnable() { startWithRandomTheme(); }

void InGameUIController::start() { Static = this; }

void InGameUIController::update() {
  if (input().getKeyDown(Key::Space)) isJumpButtonPressed = true;
  if (input().getKeyDown(Key::E)) isAttackButtonPressed = true;
}

void InGameUIController::OnGameStart() {}

}  // namespace qm
