#pragma once
// A behaviour that records what tweens hand it by name, and a fixture with frame helpers and
// rotation comparisons for the tween tests.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/tween/tween.h"
#include "support/recorder.h"

namespace qm::test {

class TweenProbe : public Behaviour {
  QM_CLASS(TweenProbe)
 public:
  std::vector<float> values;
  int completions = 0;
  int updates = 0;
  void Show(float value) { values.push_back(value); }
  void Done() { ++completions; }
  void Tick() { ++updates; }
  static void describe(ClassBuilder<TweenProbe>& c) {
    c.op("Show", &TweenProbe::Show);
    c.op("Done", &TweenProbe::Done);
    c.op("Tick", &TweenProbe::Tick);
  }
};

class TweenTest : public EngineTest {
 protected:
  GameObject& object(const char* name = "A") { return world().createObject(name); }
  // Whole frames of 1/60 s for `seconds` of game time.
  void seconds(double s) { frames(framesIn(s)); }
  TweenSystem& tweens() { return *engine().subsystem<TweenSystem>(); }
};

// Same orientation (q and -q are one rotation).
inline ::testing::AssertionResult sameRotation(glm::quat a, glm::quat b, float tolerance = 1e-5f) {
  float d = 1.0f - std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by 1-|dot| = " << d;
}

inline glm::quat euler(float x, float y, float z) { return Transform::eulerToQuat({x, y, z}); }

}  // namespace qm::test
