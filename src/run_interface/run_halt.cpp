/*
 * Switches off one component on each object it finds by name, leaving the object itself active.
 * The lookup is made afresh at each call, so no pointer is kept between scenes.
 */
#include "run_interface/run_halt.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "presentation/camerafollow.h"
#include "presentation/uv_scrolling.h"
#include "shared/object_names.h"

namespace qm::run_halt {

void stopTheWorld() {
  World& world = Engine::current().world();
  if (GameObject* background = world.find(names::kWorldBackground))
    if (auto* scrolling = background->getComponent<UVScrolling>()) scrolling->setEnabled(false);
  if (GameObject* music = world.find(names::kBgSound))
    if (auto* source = music->getComponent<AudioSource>()) source->setEnabled(false);
}

// Separate from stopTheWorld(), so a caller can halt the scenery while the camera still follows.
void stopCameraFollow() {
  if (GameObject* camera = Engine::current().world().find(names::kMainCamera))
    if (auto* follow = camera->getComponent<Camerafollow>()) follow->setEnabled(false);
}

}  // namespace qm::run_halt
