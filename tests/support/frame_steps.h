#pragma once
// Steps a real engine the way the game's loop does: at the 60 frames per second the game is
// tuned for, each frame's input put in before the frame runs.
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace qm::test {

inline constexpr int kFramesPerSecond = 60;
inline constexpr double kFrame = 1.0 / kFramesPerSecond;

// The whole frames in `seconds`, rounded to the nearest.
inline int framesIn(double seconds) { return static_cast<int>(seconds * kFramesPerSecond + 0.5); }

// One frame; `feed` puts this frame's input in.
template <class Feed>
void stepFrame(Engine& engine, Feed&& feed) {
  engine.input().beginFrame();
  feed(engine.input());
  engine.frame(kFrame);
}
inline void stepFrame(Engine& engine) {
  stepFrame(engine, [](Input&) {});
}
inline void stepFrames(Engine& engine, int count) {
  for (int i = 0; i < count; ++i) stepFrame(engine);
}
inline void stepSeconds(Engine& engine, double seconds) { stepFrames(engine, framesIn(seconds)); }

}  // namespace qm::test
