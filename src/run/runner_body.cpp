#include "run/runner_body.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace qm {

std::unique_ptr<RunnerBody> makeRunnerBody(GameObject& player) {
  logLine("\"" + player.name() + "\" has no character controller: the player stands still");
  return nullptr;
}

}  // namespace qm
