#include "platform/core/time.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace qm {

void Clock::advance(double realFrameTime) {
  float real = std::clamp(static_cast<float>(realFrameTime), 0.0f, kMaxFrameTime);
  unscaledDeltaTime = real;
  deltaTime = real * timeScale;
  time += deltaTime;
  unscaledTime += real;
  ++frameCount;
}

void Clock::holdGameTime() {
  time -= deltaTime;
  deltaTime = 0.0f;
}

float Time::deltaTime() { return Engine::current().clock().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::current().clock().unscaledDeltaTime; }
float Time::timeScale() { return Engine::current().clock().timeScale; }
void Time::setTimeScale(float scale) {
  Engine::current().clock().timeScale = std::max(0.0f, scale);
}
double Time::time() { return Engine::current().clock().time; }
double Time::unscaledTime() { return Engine::current().clock().unscaledTime; }
std::int64_t Time::frameCount() { return Engine::current().clock().frameCount; }

}  // namespace qm
