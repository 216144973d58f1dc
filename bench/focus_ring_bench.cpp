// The real menu with the focus ring up, as a player with a pad sees it: a frame where nothing is
// pressed, and one where the ring steps to the next button. Each reports heap allocations per
// frame (a steady frame must show 0).
#include <benchmark/benchmark.h>

#include "game_registry.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_manager.h"
#include "support/alloc_counter.h"

namespace qm::bench {
namespace {

void frame(Engine& engine, Key key, bool down) {
  engine.input().beginFrame();
  if (down) engine.input().keyDown(key);
  engine.frame(1.0 / 60.0);
}

Engine& menuWithTheRingUp(Engine& engine) {
  registerGameTypes();
  setLogToStderr(false);
  engine.scenes().loadNow("Mainmenu");
  for (int i = 0; i < 60; ++i) frame(engine, Key::Down, false);
  frame(engine, Key::Down, true);  // brings the ring up
  for (int i = 0; i < 3; ++i) frame(engine, Key::Down, false);
  return engine;
}

void BM_MenuFrameWithTheFocusRingUp(benchmark::State& state) {
  Engine engine;
  menuWithTheRingUp(engine);
  AllocationCounter allocations;
  for (auto _ : state) frame(engine, Key::Down, false);
  state.counters["allocs_per_frame"] = allocations.per(state.iterations());
}
BENCHMARK(BM_MenuFrameWithTheFocusRingUp)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWithAFocusStep(benchmark::State& state) {
  Engine engine;
  menuWithTheRingUp(engine);
  AllocationCounter allocations;
  bool down = false;
  for (auto _ : state) {
    // Down, then up-and-over: the ring keeps moving between Play, Store and Credits.
    down = !down;
    engine.input().beginFrame();
    if (down) engine.input().keyDown(Key::Down);
    engine.input().keyUp(Key::Down);
    engine.frame(1.0 / 60.0);
  }
  state.counters["allocs_per_frame"] = allocations.per(state.iterations());
}
BENCHMARK(BM_MenuFrameWithAFocusStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm::bench
