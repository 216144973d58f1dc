// Keyframed animation and sound: a frame with many playing clips, and a frame in which sources
// fire overlapping one-shots (the null back end, as in headless runs). Allocations are counted:
// sampling a clip and playing a sound must not allocate once warm.
#include <benchmark/benchmark.h>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/engine/engine.h"
#include "platform/render/animation.h"
#include "platform/render/renderer.h"
#include "support/alloc_counter.h"

namespace qm::bench {
namespace {

AnimationClip& bobbingClip(Engine& engine) {
  std::vector<AnimationCurve> curves = {
      {"", AnimatedProperty::PositionY, {{0, 0}, {0.25f, 1}, {0.5f, 0}, {1, -1}, {2, 0}}},
      {"", AnimatedProperty::ScaleX, {{0, 1}, {1, 1.5f}, {2, 1}}},
      {"", AnimatedProperty::RotationZ, {{0, 0}, {2, 360}}},
      {"", AnimatedProperty::Alpha, {{0, 1}, {1, 0.3f}, {2, 1}}},
  };
  auto clip = std::make_unique<AnimationClip>("bob", std::move(curves), WrapMode::Loop, 2.0f);
  return static_cast<AnimationClip&>(engine.assets().add(std::move(clip)));
}

void BM_FrameOfPlayingAnimations(benchmark::State& state) {
  Engine engine;
  AnimationClip& clip = bobbingClip(engine);
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& object = engine.world().createObject("Prop");
    object.addComponent<Renderer>();
    object.setActive(false);
    object.addComponent<Animation>().clip = &clip;
    object.setActive(true);
  }
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);  // own materials made, buffers warm
  AllocationCounter allocations;
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.counters["allocs_per_frame"] = allocations.per(state.iterations());
}
BENCHMARK(BM_FrameOfPlayingAnimations)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_FrameWithThreeOneShots(benchmark::State& state) {
  Engine engine;
  auto& clip = static_cast<AudioClip&>(
      engine.assets().add(std::make_unique<AudioClip>("shot", "shot.wav", 0.3)));
  GameObject& object = engine.world().createObject("SoundController");
  AudioSource& source = object.addComponent<AudioSource>();
  NullAudioBackend& silent = *engine.subsystem<AudioSystem>()->nullBackend();
  for (int i = 0; i < 60; ++i) {
    source.playOneShot(clip);
    engine.frame(1.0 / 60.0);
  }
  silent.clearPlays();
  AllocationCounter allocations;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) source.playOneShot(clip);
    engine.frame(1.0 / 60.0);
    if (silent.plays().size() > 3000) silent.clearPlays();  // the record is for tests
  }
  state.counters["allocs_per_frame"] = allocations.per(state.iterations());
}
BENCHMARK(BM_FrameWithThreeOneShots)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm::bench
