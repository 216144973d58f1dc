// What the tweens cost per frame: 500 looping tweens of every kind (half of them on children
// of a parent, a seventh of them value tweens calling an operation by name), stepped alone and
// inside a whole frame. Heap allocations per frame must be 0 once they run.
#include <benchmark/benchmark.h>

#include "platform/core/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "support/alloc_counter.h"

namespace qm::bench {
namespace {

class CounterText : public Behaviour {
  QM_CLASS(CounterText)
 public:
  float shown = 0.0f;
  void ChangeTextValue(float value) { shown = value; }
  static void describe(ClassBuilder<CounterText>& c) {
    c.op("ChangeTextValue", &CounterText::ChangeTextValue);
  }
};

void startTweens(Engine& engine, int count) {
  GameObject& parent = engine.world().createObject("Panel");
  parent.transform().setPosition({3, 1, 0});
  parent.transform().setLocalScale({2, 2, 1});
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.world().createObject("Element");
    if (i % 2) o.transform().setParent(&parent.transform(), false);
    const float d = 0.5f + 0.01f * static_cast<float>(i % 50);
    switch (i % 7) {
      case 0:
        Tween::moveTo(o, {5, 2, 0}, {.duration = d, .loop = LoopType::pingPong});
        break;
      case 1:
        Tween::rotateAdd(o, {0, 0, -360}, {.duration = d, .loop = LoopType::loop});
        break;
      case 2:
        Tween::punchScale(o, {1, 1, 1}, {.duration = d, .loop = LoopType::loop});
        break;
      case 3:
        Tween::shakePosition(o, {0.2f, 0.2f, 0.2f}, {.duration = d, .loop = LoopType::loop});
        break;
      case 4:
        Tween::scaleTo(o, {23, 2, 0.7f},
                       {.duration = d, .easing = Ease::easeInOutBack, .loop = LoopType::pingPong});
        break;
      case 5:
        o.addComponent<CounterText>();
        Tween::valueTo(o, 20, 0,
                       {.duration = d,
                        .easing = Ease::linear,
                        .loop = LoopType::loop,
                        .onUpdate = "ChangeTextValue"});
        break;
      case 6:
        o.addComponent<Renderer>();
        Tween::fadeTo(o, 0, {.duration = d, .loop = LoopType::pingPong});
        break;
    }
  }
  // The first steps take the start values and make the renderers' own materials.
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
}

void BM_TweenStepOf500Tweens(benchmark::State& state) {
  Engine engine;
  startTweens(engine, static_cast<int>(state.range(0)));
  TweenSystem& tweens = *engine.subsystem<TweenSystem>();
  AllocationCounter allocations;
  for (auto _ : state) {
    engine.clock().advance(1.0 / 60.0);
    tweens.afterSchedules(engine);
  }
  state.counters["allocs_per_frame"] = allocations.per(state.iterations());
  state.counters["tweens"] = static_cast<double>(tweens.size());
}
BENCHMARK(BM_TweenStepOf500Tweens)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_FrameWith500Tweens(benchmark::State& state) {
  Engine engine;
  startTweens(engine, static_cast<int>(state.range(0)));
  AllocationCounter allocations;
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.counters["allocs_per_frame"] = allocations.per(state.iterations());
}
BENCHMARK(BM_FrameWith500Tweens)->Arg(500)->Unit(benchmark::kMicrosecond);

// Starting a tween each frame on the same object (a pull that keeps being renewed, taking over
// from the last one) next to 500 running ones.
void BM_RenewedTweenEveryFrame(benchmark::State& state) {
  Engine engine;
  startTweens(engine, 500);
  GameObject& player = engine.world().createObject("Player");
  TweenSystem& tweens = *engine.subsystem<TweenSystem>();
  for (int i = 0; i < 3; ++i) {
    Tween::moveTo(player, player.transform().position() + glm::vec3(1, -2, 0),
                  {.duration = 0.2f, .onComplete = "playerFalling"});
    engine.clock().advance(1.0 / 60.0);
    tweens.afterSchedules(engine);
  }
  AllocationCounter allocations;
  for (auto _ : state) {
    Tween::moveTo(player, player.transform().position() + glm::vec3(1, -2, 0),
                  {.duration = 0.2f, .onComplete = "playerFalling"});
    engine.clock().advance(1.0 / 60.0);
    tweens.afterSchedules(engine);
  }
  state.counters["allocs_per_frame"] = allocations.per(state.iterations());
}
BENCHMARK(BM_RenewedTweenEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm::bench
