#include "game_registry.h"

#include "platform/core/class_info.h"
#include "presentation/camerafollow.h"
#include "presentation/uv_scrolling.h"
#include "run/blockparent.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/zapperscript.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm {

void registerGameTypes() {
  TypeRegistry& registry = TypeRegistry::instance();
  registry.add<PlayerController>();
  registry.add<GameController>();
  registry.add<blockparent>();
  registry.add<Zapperscript>();
  registry.add<InGameUIController>();
  registry.add<Camerafollow>();
  registry.add<UVScrolling>();
}

}  // namespace qm
