#pragma once
// Back pressed twice in quick succession is one press that bounced (a thumb on a phone's Back,
// a key that chatters): the first leaves a run, the score card, the store or the settings, and
// the second would land on the menu and quit the game. A Back that comes within kSeconds of one
// that changed the screen therefore does nothing; every other Back keeps its meaning. The time is
// kept with the engine, so it carries over the scene load the first Back started. Main thread.
namespace qm {

class BackBounce {
 public:
  static constexpr double kSeconds = 0.5;  // of real time

  // This Back comes too soon after one that changed the screen: ignore it.
  static bool bounced();
  // A Back has just changed the screen.
  static void screenChanged();
};

}  // namespace qm
