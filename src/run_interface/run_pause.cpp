// Holding a run from outside its pause button: the player leaving the app, the P key, or any
// other part of the game that must stop a run (a screen turned the wrong way). Each goes through
// the same pause and resume the buttons use, so what the player sees is the same.
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm {

bool InGameUIController::runUnderWay() const {
  // The HUD brings the pause button at the first tap; the pause, the run's end and leaving
  // take it away again.
  return pauseButton && pauseButton->activeInHierarchy();
}

bool InGameUIController::runPaused() const { return resumeMenu && resumeMenu->activeSelf(); }

void InGameUIController::pauseRun() {
  if (runUnderWay()) pause();
}

void InGameUIController::resumeRun() {
  if (runPaused()) resume();
}

void InGameUIController::pauseWhenAwayOrAsked(const Input& in) {
  // Coming back does not resume: the player does, when ready. A P that arrives with the
  // player's leaving cannot undo the pause either.
  if (in.appWentAway()) return pauseRun();
  if (in.getKeyDown(Key::P)) {
    if (runPaused())
      resumeRun();
    else
      pauseRun();
  }
}

}  // namespace qm
