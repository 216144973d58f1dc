#pragma once
// The tap-to-start prompt and the HUD that replaces it. The prompt shakes from the scene's
// start but stays hidden while the runner walks in (a tap then does nothing), shows once the
// runner stands at the start, and leaves at the tap that starts the run, as the HUD grows in
// from its entry scale. The prompt and the HUD are the controller's scene fields, read where
// they stand at each call.
#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace qm {

class StartPrompt {
 public:
  struct Pieces {
    const Ref<GameObject>* prompt;
    const Ref<GameObject>* hud;
  };

  explicit StartPrompt(const Pieces& pieces) : pieces_(pieces) {}

  // On activation: the HUD waits at its entry scale.
  void hudWaits() const;
  // At the scene's start: the prompt shakes, unseen.
  void atSceneStart() const;
  // Every frame until it has shown: the prompt shows once the runner stands, or once the run
  // has started some other way.
  void showOnceTheRunnerStands();
  // The run has started: the prompt leaves and the HUD comes in.
  void runStarted();
  // Whether this frame's press is the one that starts the run.
  bool pressStartsTheRun() const;

 private:
  bool hudShown() const;

  Pieces pieces_;
  bool shown_ = false;
  std::int64_t startedOnFrame_ = -1;
};

}  // namespace qm
