#pragma once
// The scene's one sound-effect player. Every effect is played once, as a one-shot, on the first
// source, or on the second while the first is still sounding, so effects never cut each other
// short. One per scene (menu and run), reached through `Static` once its start step has run.
// Clips are assets owned by the AssetStore; the sources are components of scene objects.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "shared/singleton.h"

namespace qm {

class SoundController : public Behaviour {
  QM_CLASS(SoundController)
 public:
  static inline Singleton<SoundController> Static;

  Ref<AudioClip> ClickSound;         // a button pressed
  Ref<AudioClip> CoinsCollectSound;  // a coin collected
  Ref<AudioClip> powersound;         // a gun, shield or magnet picked up
  Ref<AudioClip> JumpSound;          // every jump, the second of a double jump too
  Ref<AudioClip> Bullet1Sound;       // guns 1 to 4 firing
  Ref<AudioClip> Bullet2Sound;
  Ref<AudioClip> Bullet3Sound;
  Ref<AudioClip> Bullet4Sound;
  Ref<AudioClip> LaserfireSound;  // gun 5, the laser
  Ref<AudioClip> EmemyDead;       // an enemy hit or killed
  // Element 0 is preferred; element 1 takes the effects while element 0 sounds.
  std::vector<Ref<AudioSource>> audioSources;

  // Applies the player's music and sound volumes (SoundSettings).
  void onEnable() override;
  void start() override;

  void PlayClickSound();
  void PlayCoinsCollectSound();
  void Playpowersound();
  void PlayJumpSound();
  void PlayBullet1Sound();
  void PlayBullet2Sound();
  void PlayBullet3Sound();
  void PlayBullet4Sound();
  void PlayLaserfireSound();
  void PlayEmemyDead();

  // Plays `clip` once at full volume on the first source, or on the second while the first is
  // playing; nothing is queued or stopped.
  void swithAudioSources(const Ref<AudioClip>& clip);

  static void describe(ClassBuilder<SoundController>& c);

 private:
  AudioSource* freeSource();
};

}  // namespace qm
