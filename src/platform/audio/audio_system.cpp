/*
 * Sound starts on the silent back end and moves to the mixer once a device opens. backend_ is set
 * in the constructor and useBackend ignores null, so callers never have to check it. A swap
 * carries over the pause state and group volumes but no voices, which is why openDevice restarts
 * the loops itself.
 */
#include "platform/audio/audio_system.h"

#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/world.h"

namespace qm {

AudioSystem::AudioSystem(Runtime& runtime, AssetStore& assets)
    : runtime_(runtime), backend_(std::make_unique<NullAudioBackend>(runtime.clock())) {
  // The loader asks the runtime for the system at each load rather than holding `this`: the
  // store outlives the subsystems when the engine shuts down.
  assets.registerKind(
      std::string(AudioClip::kAssetKind),
      [&runtime](std::string_view name, AssetStore& store) -> std::unique_ptr<Asset> {
        auto clip = AudioClip::load(name, store);
        // Preparing only saves time later: an effect loaded before the device opened is decoded by
        // the mixer at its first play.
        if (clip)
          if (auto* system = runtime.subsystem<AudioSystem>()) system->backend().prepare(*clip);
        return clip;
      });
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::useBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  if (backend_->paused()) backend->pauseAll();
  for (AudioGroup group : {AudioGroup::Effects, AudioGroup::Music})
    backend->setGroupVolume(group, backend_->groupVolume(group));
  // Destroys the old back end, so its settings have to be read before this.
  backend_ = std::move(backend);
}

bool AudioSystem::openDevice() {
  auto mixer = MixerAudioBackend::open();
  if (!mixer) {
    logLine("audio: playing silently");
    return false;
  }
  // Found before the switch, while their voices still play on the old back end.
  std::vector<AudioSource*> looping;
  for (const auto& object : runtime_.world().objects()) {
    std::vector<AudioSource*> sources;
    object->getComponents(sources);
    for (AudioSource* source : sources)
      if (source->isActiveAndEnabled() && source->loop && source->isPlaying())
        looping.push_back(source);
  }
  // The mixer takes on the pause state here, before the loops restart, so a device opened during a
  // pause stays quiet until resumeAll.
  useBackend(std::move(mixer));
  for (AudioSource* source : looping) source->play();
  return true;
}

NullAudioBackend* AudioSystem::nullBackend() {
  return dynamic_cast<NullAudioBackend*>(backend_.get());
}

AudioSystem* AudioSystem::current() {
  Runtime* runtime = Runtime::currentOrNull();
  return runtime ? runtime->subsystem<AudioSystem>() : nullptr;
}

}  // namespace qm
