#include "front_end/sound_controller.h"

#include "front_end/sound_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace qm {

void SoundController::describe(ClassBuilder<SoundController>& c) {
  c.staticField("Static", &SoundController::Static);
  c.field("ClickSound", &SoundController::ClickSound);
  c.field("CoinsCollectSound", &SoundController::CoinsCollectSound);
  c.field("powersound", &SoundController::powersound);
  c.field("JumpSound", &SoundController::JumpSound);
  c.field("Bullet1Sound", &SoundController::Bullet1Sound);
  c.field("Bullet2Sound", &SoundController::Bullet2Sound);
  c.field("Bullet3Sound", &SoundController::Bullet3Sound);
  c.field("Bullet4Sound", &SoundController::Bullet4Sound);
  c.field("LaserfireSound", &SoundController::LaserfireSound);
  c.field("EmemyDead", &SoundController::EmemyDead);
  c.field("audioSources", &SoundController::audioSources).setRequired(true);
  c.op("PlayClickSound", &SoundController::PlayClickSound);
  c.op("PlayCoinsCollectSound", &SoundController::PlayCoinsCollectSound);
  c.op("Playpowersound", &SoundController::Playpowersound);
  c.op("PlayJumpSound", &SoundController::PlayJumpSound);
  c.op("PlayBullet1Sound", &SoundController::PlayBullet1Sound);
  c.op("PlayBullet2Sound", &SoundController::PlayBullet2Sound);
  c.op("PlayBullet3Sound", &SoundController::PlayBullet3Sound);
  c.op("PlayBullet4Sound", &SoundController::PlayBullet4Sound);
  c.op("PlayLaserfireSound", &SoundController::PlayLaserfireSound);
  c.op("PlayEmemyDead", &SoundController::PlayEmemyDead);
}

void SoundController::onEnable() {
  // Every scene with sound has one of these, ahead of its music: the player's volumes are
  // applied as the scene comes in, before a note of it plays.
  SoundSettings::apply();
}

void SoundController::start() { Static = this; }

void SoundController::PlayClickSound() { swithAudioSources(ClickSound); }
void SoundController::PlayCoinsCollectSound() { swithAudioSources(CoinsCollectSound); }
void SoundController::Playpowersound() { swithAudioSources(powersound); }
void SoundController::PlayJumpSound() { swithAudioSources(JumpSound); }
void SoundController::PlayBullet1Sound() { swithAudioSources(Bullet1Sound); }
void SoundController::PlayBullet2Sound() { swithAudioSources(Bullet2Sound); }
void SoundController::PlayBullet3Sound() { swithAudioSources(Bullet3Sound); }
void SoundController::PlayBullet4Sound() { swithAudioSources(Bullet4Sound); }
void SoundController::PlayLaserfireSound() { swithAudioSources(LaserfireSound); }
void SoundController::PlayEmemyDead() { swithAudioSources(EmemyDead); }

void SoundController::swithAudioSources(const Ref<AudioClip>& clip) {
  // The source logs a missing clip itself, naming the object.
  if (AudioSource* source = freeSource()) source->playOneShot(clip);
}

AudioSource* SoundController::freeSource() {
  AudioSource* first = audioSources.empty() ? nullptr : audioSources[0].get();
  AudioSource* second = audioSources.size() < 2 ? nullptr : audioSources[1].get();
  if (first && !first->isPlaying()) return first;
  // With the second source missing, a busy first one still takes the effect (one-shots overlap
  // on a source) rather than dropping it.
  if (second) return second;
  if (first) return first;
  logLine("SoundController on \"" + gameObject().name() + "\": no sound source to play on");
  return nullptr;
}

}  // namespace qm
