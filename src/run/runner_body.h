#pragma once
// What the player's movement asks of the physics: move the character by a displacement (world
// units) against solid colliders, whether its last move ended on ground, and the short ray of
// the ground probe. A body belongs to the PlayerController that made it and refers to the
// player object, which outlives it.
#include <glm/glm.hpp>
#include <memory>

namespace qm {

class GameObject;

class RunnerBody {
 public:
  virtual ~RunnerBody() = default;
  virtual void move(glm::vec3 motion) = 0;
  // As left by the latest move.
  virtual bool isGrounded() const = 0;
  // Whether a ray from `origin` along the unit `direction` meets any collider within `length`.
  virtual bool rayHits(glm::vec3 origin, glm::vec3 direction, float length) const = 0;
};

// The body of the character controller on `player`, or nullptr (and a log line) when it has none.
std::unique_ptr<RunnerBody> makeRunnerBody(GameObject& player);

}  // namespace qm
