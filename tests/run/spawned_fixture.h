#pragma once
// Scenes of spawned things (bullets, enemies, coins, effects) for the run-rule tests: a camera
// that sees x in [-8.9, 8.9] and y in [-5, 5], sprites, solid bodies and triggers, and a run
// director holding explosion templates whose copies are easy to count.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "run/game_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm::test {

class SpawnedFixture : public RunFixture {
 protected:
  World& world() { return engine_.world(); }

  Camera& camera(glm::vec3 position = {0, 0, -10}) {
    GameObject& object = world().createObject("Main Camera");
    object.transform().setPosition(position);
    Camera& cam = object.addComponent<Camera>();
    cam.setOrthographicSize(5);
    return cam;
  }

  // A drawn object with a box of `size` (solid unless `trigger`), optionally a body.
  GameObject& thing(const std::string& name, glm::vec3 position, bool body, bool trigger = false,
                    glm::vec3 size = glm::vec3(1.0f)) {
    GameObject& object = world().createObject(name);
    object.transform().setPosition(position);
    object.addComponent<Renderer>();
    auto& box = object.addComponent<BoxCollider>();
    box.setSize(size);
    box.setTrigger(trigger);
    if (body) object.addComponent<Rigidbody>();
    return object;
  }

  // A run director with the six explosion templates ("Explosion1" ... "Explosion6").
  GameController& director() {
    GameObject& object = world().createObject("GameController");
    GameController& game = object.addComponent<GameController>();
    Ref<GameObject>* slots[] = {&game.Explosion1, &game.Explosion2, &game.Explosion3,
                                &game.Explosion4, &game.Explosion5, &game.Explosion6};
    for (int i = 0; i < 6; ++i) *slots[i] = &makeTemplate("Explosion" + std::to_string(i + 1));
    GameController::Static = &game;
    return game;
  }

  // The live in-run interface (no texts, no buttons) whose counters the run rules raise; made on
  // first use, so every counter a test reads starts at 0.
  InGameUIController& hud() {
    if (!hud_) {
      hud_ = &world().createObject("InGameUI").addComponent<InGameUIController>();
      InGameUIController::Static = hud_.get();
    }
    return *hud_;
  }

  // Live objects whose name starts with `prefix` and that are not on their way out.
  std::vector<GameObject*> live(const std::string& prefix) {
    std::vector<GameObject*> found;
    for (const auto& object : world().objects())
      if (object->name().rfind(prefix, 0) == 0 && !object->destroyRequested())
        found.push_back(object.get());
    return found;
  }
  int count(const std::string& prefix) { return static_cast<int>(live(prefix).size()); }

 private:
  Ref<InGameUIController> hud_;
};

}  // namespace qm::test
