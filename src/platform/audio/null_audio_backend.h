#pragma once
// The silent back end of headless runs and tests. A voice counts as playing for its clip's length
// on the engine's real-time clock (the fixed frame time in headless runs): sound does not stop
// with the time scale, so a paused game hears its clicks end just as the speakers would. The
// latest plays are recorded for tests to read (at least kRecordLimit / 2 of them, so a long
// headless run does not grow without end), with their volumes, and heardVolume tells what a
// playing voice sounds at under the group volumes set since.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"

namespace qm {

struct AudioPlayRecord {
  std::string clip;
  std::string sourceName;    // name of the object that played it, at the time
  Ref<GameObject> source;    // the object itself, empty once it is removed
  double time = 0;           // game clock at the play, seconds
  double realTime = 0;       // engine real time at the play, seconds
  float volume = 1.0f;       // the source's own volume
  float groupVolume = 1.0f;  // its group's volume at the play
  AudioGroup group = AudioGroup::Effects;
  bool loop = false;
  bool oneShot = false;
};

class NullAudioBackend final : public AudioBackend {
 public:
  // Reads time from `clock`, which must outlive the back end (the engine's clock).
  explicit NullAudioBackend(const Clock& clock);

  std::string_view name() const override { return "null"; }
  VoiceId play(const AudioClip& clip, const PlayRequest& request) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void setVolume(VoiceId voice, float volume) override;
  void pauseAll() override;
  void resumeAll() override;
  bool paused() const override { return paused_; }

  static constexpr std::size_t kRecordLimit = 4096;
  // The plays so far, oldest first; once kRecordLimit are held, the older half is dropped.
  const std::vector<AudioPlayRecord>& plays() const { return plays_; }
  void clearPlays() { plays_.clear(); }
  // How many voices are playing right now.
  int playingCount() const;
  // What the voice would be heard at now: its own volume times its group's; -1 when it is not
  // playing.
  float heardVolume(VoiceId voice) const;

 private:
  void applyGroupVolume(AudioGroup) override {}  // heardVolume reads the group's volume live

  struct Voice {
    VoiceId id = 0;
    float volume = 1.0f;
    AudioGroup group = AudioGroup::Effects;
    double length = 0;
    double startedAt = 0;  // real time the voice began, moved on by every pause it sat through
    bool loop = false;
  };
  bool sounding(const Voice& voice) const;
  double now() const;

  const Clock& clock_;
  std::vector<Voice> voices_;
  std::vector<AudioPlayRecord> plays_;
  bool paused_ = false;
  double pausedAt_ = 0;
};

}  // namespace qm
