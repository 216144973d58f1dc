#include "run/run_velocity.h"

namespace qm {

namespace {
// Jumps allowed between two grounded frames: one from the ground and one in the air.
constexpr int kLastJumpCount = 2;
}  // namespace

bool advanceRunVelocity(glm::vec3& moveDirection, int& jumpCount, bool& jumpRequest,
                        const RunVelocityStep& step) {
  if (step.grounded) {
    moveDirection = step.groundVelocity;
    jumpCount = 1;
  }
  bool jumped = false;
  if (jumpRequest && jumpCount <= kLastJumpCount) {
    jumpRequest = false;
    // A jump sets the rise speed rather than adding to it, in the air too.
    moveDirection.y = step.jumpSpeed;
    ++jumpCount;
    jumped = true;
  }
  moveDirection.y -= step.gravity * step.deltaTime;
  return jumped;
}

}  // namespace qm
