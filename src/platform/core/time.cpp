/*
 * Each advance replaces the two frame steps and adds them to the running totals. The static
 * functions reach the clock through Runtime::current(), so they need a running engine.
 */
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace qm {

void Clock::advance(double realFrameTime) {
  // A 2 s stall counts as a third of a second on both clocks, a negative time as zero.
  float real = std::clamp(static_cast<float>(realFrameTime), 0.0f, kMaxFrameTime);
  unscaledDeltaTime = real;
  deltaTime = real * timeScale;
  time += deltaTime;
  unscaledTime += real;
  ++frameCount;
}

void Clock::holdGameTime() {
  // deltaTime still holds what advance added, so it is subtracted before it is zeroed; a second
  // call in the same frame takes back nothing.
  time -= deltaTime;
  deltaTime = 0.0f;
}

float Time::deltaTime() { return Runtime::current().clock().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::current().clock().unscaledDeltaTime; }
float Time::timeScale() { return Runtime::current().clock().timeScale; }
void Time::setTimeScale(float scale) {
  Runtime::current().clock().timeScale = std::max(0.0f, scale);
}
double Time::time() { return Runtime::current().clock().time; }
double Time::unscaledTime() { return Runtime::current().clock().unscaledTime; }
std::int64_t Time::frameCount() { return Runtime::current().clock().frameCount; }

}  // namespace qm
