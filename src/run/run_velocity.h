#pragma once
// The runner's velocity rules for one frame of running, apart from any physics: a grounded frame
// resets the velocity to the run velocity and gives the jumps back, a raised jump request is
// taken while a jump is left (two between grounded frames), then gravity pulls for the frame.
#include <glm/glm.hpp>

namespace qm {

struct RunVelocityStep {
  bool grounded = false;           // the controller's grounded flag from the last move
  glm::vec3 groundVelocity{0.0f};  // the velocity a grounded frame starts from, units/s
  float jumpSpeed = 8.0f;          // upward speed a jump sets, units/s
  float gravity = 20.0f;           // units/s²
  float deltaTime = 0.0f;          // seconds
};

// Updates `moveDirection` and `jumpCount` (jumps used since ground, plus one). When a jump is
// taken it clears `jumpRequest` and returns true; an untaken request stays raised.
bool advanceRunVelocity(glm::vec3& moveDirection, int& jumpCount, bool& jumpRequest,
                        const RunVelocityStep& step);

}  // namespace qm
