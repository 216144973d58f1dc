/*
 * Starts the engine on a silent back end and lets a real one replace it later without the rest of
 * the game noticing. The constructor also registers the sound loader with the asset store, and
 * useBackend() is the one place where back ends change hands.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/asset_store.h"

namespace qm {

AudioSystem::AudioSystem(Engine& engine)
    : backend_(std::make_unique<NullAudioBackend>(engine.clock())) {
  // The loader asks the engine for the system at each load rather than holding `this`: the
  // store outlives the subsystems when the engine shuts down.
  engine.assets().registerKind(
      std::string(AudioClip::kAssetKind),
      [&engine](std::string_view name, AssetStore& store) -> std::unique_ptr<Asset> {
        auto clip = AudioClip::load(name, store);
        // With no audio system the clip is still returned, just not prepared; a missing clip is
        // returned as nullptr.
        if (clip)
          if (auto* system = engine.subsystem<AudioSystem>()) system->backend().prepare(*clip);
        return clip;
      });
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::useBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  // Pause state and group volumes are copied while the old back end still exists; the assignment
  // below destroys it. Without this, a swap during a pause would start sounding.
  if (backend_->paused()) backend->pauseAll();
  for (AudioGroup group : {AudioGroup::Effects, AudioGroup::Music})
    backend->setGroupVolume(group, backend_->groupVolume(group));
  backend_ = std::move(backend);
}

bool AudioSystem::openDevice() {
  auto mixer = MixerAudioBackend::open();
  if (!mixer) {
    logLine("audio: playing silently");
    return false;
  }
  useBackend(std::move(mixer));
  return true;
}

NullAudioBackend* AudioSystem::nullBackend() {
  return dynamic_cast<NullAudioBackend*>(backend_.get());
}

AudioSystem* AudioSystem::current() {
  Engine* engine = Engine::currentOrNull();
  // Looked up on every call, so no pointer outlives the engine.
  return engine ? engine->subsystem<AudioSystem>() : nullptr;
}

}  // namespace qm
