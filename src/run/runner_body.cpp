/*
 * Adapts the platform's character controller to the RunnerBody interface through which the player
 * moves, and builds that adapter for a player object.
 */
#include "run/runner_body.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"

namespace qm {

namespace {

class CharacterBody final : public RunnerBody {
 public:
  explicit CharacterBody(CharacterController& controller) : controller_(controller) {}

  void move(glm::vec3 motion) override {
    // The reference is tested on each call: without its controller the body ignores moves and
    // reports itself as not grounded.
    if (CharacterController* controller = controller_.get()) controller->move(motion);
  }
  bool isGrounded() const override {
    const CharacterController* controller = controller_.get();
    return controller && controller->isGrounded();
  }
  // The ray is cast through the physics world, so it works without the controller.
  bool rayHits(glm::vec3 origin, glm::vec3 direction, float length) const override {
    RaycastHit hit;
    return Physics::raycast(origin, direction, length, hit);
  }

 private:
  Ref<CharacterController> controller_;
};

}  // namespace

std::unique_ptr<RunnerBody> makeRunnerBody(GameObject& player) {
  if (auto* controller = player.getComponent<CharacterController>())
    return std::make_unique<CharacterBody>(*controller);
  // Null is a valid result, and callers must test for it.
  logLine("\"" + player.name() + "\" has no character controller: the player stands still");
  return nullptr;
}

}  // namespace qm
