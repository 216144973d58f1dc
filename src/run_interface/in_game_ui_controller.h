#pragma once
// The in-run interface. So far the parts the run rules need: the one-shot jump and attack
// requests that the keyboard raises (Space, E) and the player consumes, the world looks (a
// random one at the scene's start, the next at every world change), and the run-start operation
// the run director calls, which does nothing yet. One per run scene, reached through `Static`.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "run_interface/change_world_textures.h"
#include "shared/singleton.h"

namespace qm {

class InGameUIController : public Behaviour, public WorldThemes {
  QM_CLASS(InGameUIController)
 public:
  static inline Singleton<InGameUIController> Static;

  // Raised on a jump (attack) request, cleared by whoever acts on it.
  bool isJumpButtonPressed = false;
  bool isAttackButtonPressed = false;

  void onEnable() override;
  void start() override;
  void update() override;

  // The run has started: the prompt leaves and the HUD comes in.
  void OnGameStart();

  static void describe(ClassBuilder<InGameUIController>& c);
};

}  // namespace qm
