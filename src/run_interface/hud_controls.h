#pragma once
// Which of the run's controls and read-outs show as a run goes from playing to paused and back,
// and at its end. Showing and hiding run the pieces' own activation steps (the shield countdown
// display carries on or waits out of view), in the order given here. The pieces are the
// controller's scene fields, read where they stand at each call.
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/text_mesh.h"

namespace qm {

class HudControls {
 public:
  struct Pieces {
    const Ref<TextMesh>* coinText;
    const Ref<TextMesh>* distanceText;
    const Ref<GameObject>* leftGroup;
    const Ref<GameObject>* rightGroup;
    const Ref<GameObject>* countdown;  // the shield countdown display
    const Ref<GameObject>* pauseButton;
    const Ref<GameObject>* shieldButton;
    const Ref<GameObject>* pauseMenu;
  };

  explicit HudControls(const Pieces& pieces) : pieces_(pieces) {}

  // The pause menu comes up over the run: the controls and the moving read-outs go.
  void showPaused() const;
  // The run goes on: everything the pause hid comes back and the menu goes.
  void showPlaying() const;
  // The run is over: the controls and the moving read-outs go for good.
  void hideForTheRunsEnd() const;

 private:
  Pieces pieces_;
};

}  // namespace qm
