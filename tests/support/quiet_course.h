#pragma once
// The run scene with nothing spawned on the way, for tests that lay out their own course or want
// nothing to end or freeze the run by chance: live (on the loaded GameController) or as scene
// JSON for runs of the game binary.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "run/game_controller.h"

namespace qm::test {

// Empties the spawn lists of a live GameController of everything that can end the run or freeze
// it for a new gun; coins still come.
inline void spawnOnlyCoins(GameController& game) {
  game.NewEnemies.clear();
  game.NewGuns.clear();
  game.NewZapperPair = {};
  game.ShieldIcon = {};
  game.MagnetIcon = {};
}

// The shipped run scene as JSON with its GameController's spawn lists emptied.
inline nlohmann::json runSceneWithoutSpawns() {
  std::ifstream in(std::string(QM_TEST_FIXTURES) + "/../../scenes/gameplay.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (nlohmann::json& top : scene["objects"]) {
    if (!top.contains("components")) continue;
    for (nlohmann::json& component : top["components"]) {
      if (component["type"] != "GameController") continue;
      for (const char* list : {"NewCoins", "NewGuns", "NewEnemies"})
        component[list] = nlohmann::json::array();
      for (const char* single : {"NewZapperPair", "ShieldIcon", "MagnetIcon"})
        component[single] = nullptr;
    }
  }
  return scene;
}

}  // namespace qm::test
