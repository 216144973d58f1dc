#pragma once
// What stands still once a run is over, found in the run scene by name: the background stops
// scrolling, the music stops and the world camera stops following the runner. A run scene
// without one of them simply has less to stop.
namespace qm::run_halt {

void stopTheWorld();  // the background's scrolling and the music
void stopCameraFollow();

}  // namespace qm::run_halt
