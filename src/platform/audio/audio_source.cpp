/*
 * Turns a source's settings into voices on whichever audio back end is running, and keeps the
 * voice ids so those sounds can be stopped, queried or changed in volume later. play() and
 * playOneShot() both go through start(), which builds the request. The back end is looked up
 * afresh on each call instead of being stored, so replacing it leaves no dangling pointer here.
 * With no audio system the calls start nothing.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace qm {

namespace {

AudioBackend* runningBackend() {
  AudioSystem* system = AudioSystem::current();
  return system ? &system->backend() : nullptr;
}

}  // namespace

// The voice ids are not registered: they describe sounds in progress, not settings.
void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip);
  c.field("volume", &AudioSource::volume);
  c.field("loop", &AudioSource::loop);
  c.field("playOnAwake", &AudioSource::playOnAwake);
  c.field("mute", &AudioSource::mute);
  c.field("music", &AudioSource::music);
}

VoiceId AudioSource::start(const AudioClip& sound, float volumeScale, bool looping, bool oneShot) {
  AudioBackend* backend = runningBackend();
  if (!backend) return 0;
  PlayRequest request;
  // The scale multiplies the muted or unmuted volume: volume 0.5 with scale 0.5 requests 0.25, and
  // a muted source still starts its voice, at 0, so unmuting can bring it in midway.
  request.volume = effectiveVolume() * volumeScale;
  request.loop = looping;
  request.oneShot = oneShot;
  request.group = music ? AudioGroup::Music : AudioGroup::Effects;
  request.source = &gameObject();
  return backend->play(sound, request);
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    logLine("audio: \"" + gameObject().name() + "\" cannot play while its source is disabled");
    return;
  }
  AudioBackend* backend = runningBackend();
  if (backend && main_) backend->stop(main_);
  // Cleared before starting, so an empty clip slot or a failed start leaves no old id behind.
  main_ = 0;
  // A source without a clip plays nothing, as a scene may leave a music slot empty.
  if (AudioClip* sound = clip.get()) main_ = start(*sound, 1.0f, loop, false);
}

void AudioSource::playOneShot(Ref<AudioClip> oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    logLine("audio: \"" + gameObject().name() + "\" cannot play while its source is disabled");
    return;
  }
  AudioClip* sound = oneShot.get();
  if (!sound) {
    logLine("audio: \"" + gameObject().name() + "\" was asked to play a one-shot without a clip");
    return;
  }
  AudioBackend* backend = runningBackend();
  if (!backend) return;
  // Finished one-shots are dropped only here, before a new one is added, which keeps the list from
  // growing with every shot.
  forgetFinishedOneShots(*backend);
  if (VoiceId voice = start(*sound, volumeScale, false, true))
    oneShots_.push_back({voice, volumeScale});
}

void AudioSource::forgetFinishedOneShots(AudioBackend& backend) {
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !backend.isPlaying(shot.voice); });
}

void AudioSource::stop() {
  AudioBackend* backend = runningBackend();
  if (backend) {
    if (main_) backend->stop(main_);
    for (const OneShot& shot : oneShots_) backend->stop(shot.voice);
  }
  main_ = 0;
  // Clearing keeps the vector's capacity, so the space reserved in onEnable() serves again.
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  AudioBackend* backend = runningBackend();
  if (!backend) return false;
  if (main_ && backend->isPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& shot) { return backend->isPlaying(shot.voice); });
}

void AudioSource::setVolume(float value) {
  // Only the source's volume is clamped and stored; each one-shot keeps its own scale, so volume
  // 0.5 moves a shot scaled 0.5 to 0.25.
  volume = std::clamp(value, 0.0f, 1.0f);
  AudioBackend* backend = runningBackend();
  if (!backend) return;
  if (main_) backend->setVolume(main_, effectiveVolume());
  for (const OneShot& shot : oneShots_)
    backend->setVolume(shot.voice, effectiveVolume() * shot.volumeScale);
}

void AudioSource::setMute(bool on) {
  mute = on;
  // The volume is unchanged; the call pushes the new effective volume, 0 or the stored value, to
  // the voices playing.
  setVolume(volume);
}

void AudioSource::onEnable() {
  oneShots_.reserve(8);
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace qm
