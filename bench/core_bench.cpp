// The engine's own costs: one frame of many live behaviours, spawning and removing a template
// tree, and a frame behind a schedule that repeats far faster than frames. Each reports heap
// allocations per iteration (a steady frame must show 0).
#include <benchmark/benchmark.h>

#include "platform/core/behaviour.h"
#include "platform/engine/engine.h"
#include "support/alloc_counter.h"

namespace qm::bench {
namespace {

// A typical small behaviour: reads the clock, moves its object, checks a handle.
class Drifter : public Behaviour {
  QM_CLASS(Drifter)
 public:
  float speed = 1.0f;
  Ref<GameObject> target;
  void update() override {
    Transform& t = transform();
    t.setLocalPosition(t.localPosition() + glm::vec3(speed * Time::deltaTime(), 0.0f, 0.0f));
    if (target && !target->activeSelf()) speed = -speed;
  }
  static void describe(ClassBuilder<Drifter>& c) {
    c.field("speed", &Drifter::speed);
    c.field("target", &Drifter::target);
  }
};

void BM_FrameOfActiveBehaviours(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  GameObject& anchor = engine.world().createObject("Anchor");
  for (int i = 0; i < count; ++i)
    engine.world().createObject("Obj").addComponent<Drifter>().target = &anchor;
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);  // starts done, buffers warm
  AllocationCounter allocations;
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.counters["allocs_per_frame"] = allocations.per(state.iterations());
}
BENCHMARK(BM_FrameOfActiveBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A 20-object template: a root with 19 children, each with a behaviour referring to the root.
GameObject& makeTemplateLike(World& world) {
  GameObject& root = world.createDetached("Block", nullptr);
  root.setActive(false);  // kept out of play like a template
  root.addComponent<Drifter>().target = &root;
  for (int i = 0; i < 19; ++i) {
    GameObject& child = world.createDetached("Piece", &root.transform());
    child.addComponent<Drifter>().target = &root;
  }
  world.attach(root);
  return root;
}

void BM_InstantiateAndDestroyTwentyObjectTree(benchmark::State& state) {
  Engine engine;
  GameObject& original = makeTemplateLike(engine.world());
  engine.frame(1.0 / 60.0);
  AllocationCounter allocations;
  for (auto _ : state) {
    GameObject& copy = engine.world().instantiate(original);
    copy.setActive(true);
    engine.world().destroy(copy);
    engine.frame(1.0 / 60.0);
  }
  state.counters["allocs_per_copy"] = allocations.per(state.iterations());
}
BENCHMARK(BM_InstantiateAndDestroyTwentyObjectTree)->Unit(benchmark::kMicrosecond);

// A repeating call far shorter than a frame: what one frame costs once it has fallen behind.
class Ticker : public Behaviour {
  QM_CLASS(Ticker)
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
  static void describe(ClassBuilder<Ticker>& c) { c.op("Tick", &Ticker::Tick); }
};

void BM_FrameBehindATinyRepeatingPeriod(benchmark::State& state) {
  Engine engine;
  engine.world().createObject("Ticker").addComponent<Ticker>().invokeRepeating("Tick", 0.0f, 1e-7f);
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
  for (auto _ : state) engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameBehindATinyRepeatingPeriod)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  engine.frame(1.0 / 60.0);
  for (auto _ : state) engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm::bench
