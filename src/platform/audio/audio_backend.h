#pragma once
// What sources need from a sound output: start a clip, stop it, ask whether it still plays, and
// pause everything (the app lost focus). The engine owns one back end at a time (AudioSystem);
// every call is made on the main thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/object.h"

namespace qm {

class AudioClip;
class GameObject;

// What a sound is, for the player's volume settings: music, or a sound effect.
enum class AudioGroup { Effects, Music };
inline constexpr std::size_t kAudioGroupCount = 2;

// One sound being played. Ids are never reused, by any back end, so a stale id reads as
// finished; 0 means none.
using VoiceId = std::uint64_t;

struct PlayRequest {
  float volume = 1.0f;                     // 0 (silent) to 1 (full)
  bool loop = false;                       // plays until stopped
  bool oneShot = false;                    // fire-and-forget, beside whatever the source plays
  AudioGroup group = AudioGroup::Effects;  // its volume scales this sound's
  const GameObject* source = nullptr;      // the object that asked, for records and log lines
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // Gets the clip ready so the first play starts at once (decoding, caching).
  virtual void prepare(const AudioClip&) {}
  // Starts the clip; 0 when it cannot play (the reason is logged).
  virtual VoiceId play(const AudioClip& clip, const PlayRequest& request) = 0;
  virtual void stop(VoiceId voice) = 0;
  // True from play until the clip ends or is stopped (a looping voice until stopped); a paused
  // voice still counts as playing.
  virtual bool isPlaying(VoiceId voice) const = 0;
  // The voice's own volume (0 to 1); what is heard is this times its group's volume.
  virtual void setVolume(VoiceId voice, float volume) = 0;

  // A group's volume (0 to 1, clamped; 1 at first) scales every voice of the group, those playing
  // now included.
  void setGroupVolume(AudioGroup group, float volume);
  float groupVolume(AudioGroup group) const { return groupVolumes_[index(group)]; }

  // Holds every voice where it is, and starts new ones held, until resumeAll. Idempotent.
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
  virtual bool paused() const = 0;

  // Once a frame, before the game's steps: work a back end has waiting (a track whose file has
  // just arrived).
  virtual void update() {}

 protected:
  // A fresh id for a voice in `slot` (a channel or a table index, below 65536).
  static VoiceId newVoiceId(std::uint32_t slot);
  static std::uint32_t slotOf(VoiceId voice) { return static_cast<std::uint32_t>(voice & 0xFFFF); }
  // The group's volume changed: voices of it that play now take it on.
  virtual void applyGroupVolume(AudioGroup group) = 0;

 private:
  static std::size_t index(AudioGroup group) { return static_cast<std::size_t>(group); }
  std::array<float, kAudioGroupCount> groupVolumes_{1.0f, 1.0f};
};

}  // namespace qm
