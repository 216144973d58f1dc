/*
 * Keeps two levels per channel in the settings store, the current one and the one to come back to,
 * and hands the current one to the audio output as a fraction. step() and toggle() change the
 * current level through setVolume(), which clamps, stores and applies it.
 */
#include "front_end/sound_settings.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace qm {

namespace {

std::string_view volumeKey(SoundSettings::Channel channel) {
  return channel == SoundSettings::Channel::Music ? SoundSettings::kMusicVolume
                                                  : SoundSettings::kSoundVolume;
}

std::string_view onKey(SoundSettings::Channel channel) {
  return channel == SoundSettings::Channel::Music ? SoundSettings::kMusicVolumeOn
                                                  : SoundSettings::kSoundVolumeOn;
}

AudioGroup groupOf(SoundSettings::Channel channel) {
  return channel == SoundSettings::Channel::Music ? AudioGroup::Music : AudioGroup::Effects;
}

void applyLevel(SoundSettings::Channel channel, int level) {
  // With no audio system this does nothing, and a later apply() can hand the stored level over.
  // Level 70 goes out as 0.7.
  if (AudioSystem* audio = AudioSystem::current())
    audio->setGroupVolume(groupOf(channel),
                          static_cast<float>(level) / static_cast<float>(SoundSettings::kFull));
}

}  // namespace

int SoundSettings::volume(Channel channel) {
  return std::clamp(PlayerPrefs::GetInt(volumeKey(channel), kFull), 0, kFull);
}

void SoundSettings::setVolume(Channel channel, int level) {
  level = std::clamp(level, 0, kFull);
  PlayerPrefs::SetInt(volumeKey(channel), level);
  // 0 is kept out of this key: going from 70 to 0 leaves 70 to return to.
  if (level > 0) PlayerPrefs::SetInt(onKey(channel), level);
  applyLevel(channel, level);
}

void SoundSettings::step(Channel channel, int steps) {
  // Clamped before the multiplication, so no count of steps can overflow.
  steps = std::clamp(steps, -kFull, kFull);
  // May leave the range, as 95 + 10 does; setVolume() brings it back to 100.
  setVolume(channel, volume(channel) + steps * kStep);
}

void SoundSettings::toggle(Channel channel) {
  if (!isOn(channel)) return setVolume(channel, levelToTurnOnAt(channel));
  // Kept here as well: a level stored without it (written by hand, or by an older game) is
  // still the one to come back to.
  PlayerPrefs::SetInt(onKey(channel), volume(channel));
  // Comes last, since volume() reads 0 from here on.
  setVolume(channel, 0);
}

int SoundSettings::levelToTurnOnAt(Channel channel) {
  // At least 1, because isOn() would still read 0 as off.
  return std::clamp(PlayerPrefs::GetInt(onKey(channel), kFull), 1, kFull);
}

void SoundSettings::apply() {
  applyLevel(Channel::Music, volume(Channel::Music));
  applyLevel(Channel::Sound, volume(Channel::Sound));
}

}  // namespace qm
