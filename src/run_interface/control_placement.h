#pragma once
// Where the run's control groups stand for the screen they are seen on. The scene places them
// for a few screen shapes; each of the shapes listed here moves the two groups along their own
// x axes, and the layout pass (control_layout.h) then fits every piece to the screen. The
// places the scene gave are kept, so that a screen that changes (a phone turned, a window
// resized, a new safe area) is laid out afresh from them.
#include <glm/glm.hpp>

#include "platform/core/app_host.h"
#include "platform/core/game_object.h"
#include "run_interface/control_layout.h"

namespace qm {

class ControlPlacement {
 public:
  // How far the control groups move along their own x axes for a screen shape (the scene
  // places them for shapes not listed, 16:10 among them).
  struct AnchorShift {
    glm::vec2 ratio;
    float left, right;
  };
  static constexpr AnchorShift kAnchorShifts[] = {
      {{4, 3}, 1.52f, -1.5f},
      {{3, 2}, 0.6f, -0.5f},
      {{16, 9}, -0.8f, 0.7f},
      {{5, 4}, 1.8f, -2.0f},
  };

  // Takes the scene's places of everything the layout moves.
  void rememberScenePlaces(const HudPieces& pieces) { scenePlaces_.remember(pieces); }
  // Puts them back, before laying out again.
  void restoreScenePlaces() const { scenePlaces_.restore(); }
  // Moves the groups for the screen's shape, and notes the screen laid out for.
  void shiftForTheScreensShape(GameObject* left, GameObject* right);
  // The layout pass, once the groups stand where the shape's move put them.
  static void fitToTheScreen(const HudPieces& pieces);
  // Whether the screen or its safe area changed since the groups were last moved.
  bool screenChanged() const;

 private:
  ScenePlaces scenePlaces_;
  glm::ivec2 laidOutScreen_{0};
  SafeAreaInsets laidOutInsets_;
};

}  // namespace qm
