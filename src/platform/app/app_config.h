#pragma once
// What the app around the engine needs to know of the game it runs. The game's main() fills it
// in, so that the engine names none of the game's scenes, classes or tags itself.
#include <string>

namespace qm {

struct AppConfig {
  // The scene a run starts in without --scene. A browser page cannot close itself, so there
  // quitting goes back to this scene.
  std::string firstScene;
  // For --autoplay: the behaviour, by its registered class name, given to the object with
  // autoplayTag.
  std::string autoplayClass;
  std::string autoplayTag;
};

}  // namespace qm
