#pragma once
// The player's music and sound-effect volumes: whole numbers 0 to 100 in the settings store
// (absent: 100), applied to the sound output the moment they change and at every scene start.
// A toggle turns a volume off (0) and back on at the last level it had above 0, which is kept in
// the store too, so it survives a restart.
//
//   MusicVolume / SoundVolume        0..100, absent 100 (a stored value outside is clamped)
//   MusicVolumeOn / SoundVolumeOn    the level a toggle turns it back on at, 1..100, absent 100
#include <string_view>

namespace qm {

class SoundSettings {
 public:
  enum class Channel { Music, Sound };

  static constexpr std::string_view kMusicVolume = "MusicVolume";
  static constexpr std::string_view kSoundVolume = "SoundVolume";
  static constexpr std::string_view kMusicVolumeOn = "MusicVolumeOn";
  static constexpr std::string_view kSoundVolumeOn = "SoundVolumeOn";
  static constexpr int kFull = 100;
  static constexpr int kStep = 10;  // one press of a volume button

  static int volume(Channel channel);
  static bool isOn(Channel channel) { return volume(channel) > 0; }
  // Stores `level` (clamped to 0..100) and applies it at once.
  static void setVolume(Channel channel, int level);
  // Up or down by kStep, within 0..100.
  static void step(Channel channel, int steps);
  // Off when on; on at the last level above 0 when off.
  static void toggle(Channel channel);
  // Hands both stored volumes to the sound output.
  static void apply();

 private:
  static int levelToTurnOnAt(Channel channel);
};

}  // namespace qm
