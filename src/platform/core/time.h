#pragma once
// The clocks the game runs on. `deltaTime` is the real frame time (clamped to at most 1/3 s) times
// the time scale; the game clock advances by it, so a time scale of 0 stops schedules and tweens
// but not the frame. The static functions read the running engine's clock.
#include <cstdint>

namespace qm {

struct Clock {
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  double time = 0.0;          // game clock, seconds
  double unscaledTime = 0.0;  // real time since the engine started, seconds
  std::int64_t frameCount = 0;

  // Advances both clocks by one frame of `realFrameTime` seconds.
  void advance(double realFrameTime);
  // Takes back this frame's step of the game clock, the real one going on: a frame the game
  // does not live through (something else has the screen, as a full-screen ad does).
  void holdGameTime();
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static double time();
  static double unscaledTime();
  static std::int64_t frameCount();
};

}  // namespace qm
