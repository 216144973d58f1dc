#include "run_interface/in_game_ui_controller.h"

#include "platform/core/engine.h"

namespace qm {

void InGameUIController::describe(ClassBuilder<InGameUIController>& c) {
  c.field("isJumpButtonPressed", &InGameUIController::isJumpButtonPressed);
  c.field("isAttackButtonPressed", &InGameUIController::isAttackButtonPressed);
  c.op("OnGameStart", &InGameUIController::OnGameStart);
  c.op("ChangeWorldTextures", &InGameUIController::ChangeWorldTextures);
}

void InGameUIController::start() { Static = this; }

void InGameUIController::update() {
  if (input().getKeyDown(Key::Space)) isJumpButtonPressed = true;
  if (input().getKeyDown(Key::E)) isAttackButtonPressed = true;
}

void InGameUIController::OnGameStart() {}

void InGameUIController::ChangeWorldTextures() {}

}  // namespace qm
