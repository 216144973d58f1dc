#pragma once
// The wait every test of a run starts with: the runner walks in from the entrance and stands
// (PlayerStates::idle), and only then does a tap start the run. A runner that never stands
// fails the test here, instead of letting the test go on and check a run that never began.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "run/player_controller.h"
#include "support/frame_steps.h"

namespace qm::test {

// The walk-in takes a few seconds on every screen; eight leave room for the slowest.
inline constexpr int kStandFrameLimit = 8 * kFramesPerSecond;

// Calls `step` (one frame each) until the runner stands. When it has not within `limit`
// frames the test fails, fatally for the calling function (ASSERT_NO_FATAL_FAILURE stops the
// caller's caller; in SetUp it skips the test's body).
template <class Step>
void waitUntilRunnerStands(Step&& step, int limit = kStandFrameLimit) {
  int stepped = 0;
  for (; stepped < limit && PlayerController::currentState != PlayerStates::idle; ++stepped) step();
  if (PlayerController::currentState != PlayerStates::idle)
    FAIL() << "the runner never stood at the start within " << limit << " frames (its state is "
           << static_cast<int>(PlayerController::currentState) << ")";
}
// The same with frames that carry no input.
inline void waitUntilRunnerStands(Engine& engine, int limit = kStandFrameLimit) {
  waitUntilRunnerStands([&engine] { stepFrame(engine); }, limit);
}

}  // namespace qm::test
