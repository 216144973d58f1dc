/*
 * Does the bookkeeping of voices without making sound. A play takes a slot and logs the request;
 * whether the voice still sounds is worked out from the clock when asked, so nothing has to tick
 * or free it. An ended voice keeps its slot until a later play takes it over.
 */
#include "platform/audio/null_audio_backend.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"

namespace qm {

NullAudioBackend::NullAudioBackend(const Clock& clock) : clock_(clock) { voices_.reserve(32); }

double NullAudioBackend::now() const { return paused_ ? pausedAt_ : clock_.unscaledTime; }

bool NullAudioBackend::sounding(const Voice& voice) const {
  // Id 0 marks a stopped or unused slot. The comparison is strict, so an unlooped clip of length 0
  // never sounds.
  return voice.id != 0 && (voice.loop || now() - voice.startedAt < voice.length);
}

VoiceId NullAudioBackend::play(const AudioClip& clip, const PlayRequest& request) {
  std::size_t slot = 0;
  while (slot < voices_.size() && sounding(voices_[slot])) ++slot;
  if (slot == voices_.size()) voices_.emplace_back();
  Voice& voice = voices_[slot];
  voice.id = newVoiceId(static_cast<std::uint32_t>(slot));
  voice.length = clip.length();
  voice.startedAt = now();
  voice.loop = request.loop;
  voice.volume = request.volume;
  voice.group = request.group;

  // With 4096 records held, the oldest 2048 go in one move, and the push below leaves 2049.
  if (plays_.size() == kRecordLimit)
    plays_.erase(plays_.begin(), plays_.begin() + kRecordLimit / 2);
  AudioPlayRecord record;
  record.clip = clip.name();
  if (request.source) {
    record.sourceName = request.source->name();
    record.source = const_cast<GameObject*>(request.source);
  }
  record.time = clock_.time;
  record.realTime = clock_.unscaledTime;
  record.volume = request.volume;
  record.groupVolume = groupVolume(request.group);
  record.group = request.group;
  record.loop = request.loop;
  record.oneShot = request.oneShot;
  plays_.push_back(std::move(record));
  return voice.id;
}

void NullAudioBackend::stop(VoiceId id) {
  std::uint32_t slot = slotOf(id);
  // The id must match too, since the slot may have passed to a newer voice that an old id must not
  // stop.
  if (id != 0 && slot < voices_.size() && voices_[slot].id == id) voices_[slot].id = 0;
}

bool NullAudioBackend::isPlaying(VoiceId id) const {
  std::uint32_t slot = slotOf(id);
  return id != 0 && slot < voices_.size() && voices_[slot].id == id && sounding(voices_[slot]);
}

void NullAudioBackend::setVolume(VoiceId id, float volume) {
  if (isPlaying(id)) voices_[slotOf(id)].volume = volume;
}

float NullAudioBackend::heardVolume(VoiceId id) const {
  if (!isPlaying(id)) return -1.0f;
  const Voice& voice = voices_[slotOf(id)];
  return voice.volume * groupVolume(voice.group);
}

void NullAudioBackend::pauseAll() {
  if (paused_) return;
  pausedAt_ = clock_.unscaledTime;
  paused_ = true;
}

void NullAudioBackend::resumeAll() {
  if (!paused_) return;
  // Moving the starts keeps the time played: paused at 10 s and resumed at 13 s, a voice begun at
  // 8 s moves to 11 s and has still played 2 s.
  double held = clock_.unscaledTime - pausedAt_;
  paused_ = false;
  // Voices started while paused began at pausedAt_, so they too start counting from now.
  for (Voice& voice : voices_)
    if (voice.id != 0) voice.startedAt += held;
}

int NullAudioBackend::playingCount() const {
  int count = 0;
  for (const Voice& voice : voices_) count += sounding(voice) ? 1 : 0;
  return count;
}

}  // namespace qm
