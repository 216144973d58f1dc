#pragma once
// The first scene of the app: the maker's logo fades in, and the main menu follows after two
// seconds or at once when the player touches the screen. Back quits. From here on the screen
// never dims while the app runs.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace qm {

class SpalshScreen : public Behaviour {
  QM_CLASS(SpalshScreen)
 public:
  static constexpr float kMenuDelay = 2.0f;  // seconds of game time before the menu loads
  static constexpr float kFadeTime = 1.0f;   // seconds the logo takes to become opaque

  Ref<GameObject> logo;  // starts transparent in the scene

  void start() override;
  void update() override;

  // Loads "Mainmenu" (at the end of this frame).
  void loadMenuLevel();

  static void describe(ClassBuilder<SpalshScreen>& c);
};

}  // namespace qm
