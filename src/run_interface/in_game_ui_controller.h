#pragma once
// The in-run interface. So far only the part the run rules need: the one-shot jump and attack
// requests that the keyboard raises (Space, E) and the player consumes, and the run-start and
// world-theme operations the run director calls, which do nothing yet. One per run scene,
// reached through `Static`.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "shared/singleton.h"

namespace qm {

class InGameUIController : public Behaviour {
  QM_CLASS(InGameUIController)
 public:
  static inline Singleton<InGameUIController> Static;

  // Raised on a jump (attack) request, cleared by whoever acts on it.
  bool isJumpButtonPressed = false;
  bool isAttackButtonPressed = false;

  void start() override;
  void update() override;

  // The run has started: the prompt leaves and the HUD comes in.
  void OnGameStart();
  // The world moves on to its next look.
  void ChangeWorldTextures();

  static void describe(ClassBuilder<InGameUIController>& c);
};

}  // namespace qm
