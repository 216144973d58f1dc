#pragma once
// A sound emitter on an object. play() starts `clip` (restarting it), playOneShot(clip) plays a
// clip once beside whatever already sounds, so one-shots on one source overlap. isPlaying() is
// true while the main clip or any one-shot of this source sounds. Disabling the source or
// deactivating its object stops all of it; with playOnAwake, enabling it starts `clip` again.
// Changes to `volume` and `mute` made through setVolume / setMute reach sounds already playing.
// The player's music or effects volume (AudioGroup, by `music`) scales all of it.
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace qm {

class AudioSource final : public Component {
  QM_CLASS(AudioSource)
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;  // 0 to 1
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  bool music = false;  // plays under the music volume instead of the effects volume

  void play();
  void stop();
  // `volumeScale` multiplies the source's volume for this one sound.
  void playOneShot(Ref<AudioClip> oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;

  void setVolume(float value);
  void setMute(bool on);

  void onEnable() override;
  void onDisable() override;

  static void describe(ClassBuilder<AudioSource>& c);

 private:
  float effectiveVolume() const { return mute ? 0.0f : volume; }
  VoiceId start(const AudioClip& sound, float volumeScale, bool looping, bool oneShot);
  void forgetFinishedOneShots(AudioBackend& backend);

  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  VoiceId main_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace qm
