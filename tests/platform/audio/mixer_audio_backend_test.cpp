#include "platform/audio/mixer_audio_backend.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "sound_fixtures.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;

// Real SDL_mixer output on SDL's dummy driver, which consumes sound in real time with no sound
// card. Waits poll with a generous limit; they assert what happens, never how fast.
class MixerAudio : public AudioTest {
 protected:
  MixerAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    addWav("click", 0.1);
    addWav("shot", 0.3, {44100, 2, 16});
    addWav("music", 0.2);
    addWav("track", 9.0);  // past kStreamedSeconds: a music track streams
    startEngine();
    opened_ = audio().openDevice();
  }
  void SetUp() override { ASSERT_TRUE(opened_) << "the dummy audio driver should always open"; }

  AudioSource& source(const char* name) {
    GameObject& object = engine_->world().createObject(name);
    return object.addComponent<AudioSource>();
  }
  MixerAudioBackend& mixer() { return static_cast<MixerAudioBackend&>(audio().backend()); }

  // Polls until `done` holds, for at most five seconds of wall time.
  template <class Fn>
  bool eventually(Fn done) {
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms))
      if (done()) return true;
    return done();
  }

  bool opened_ = false;
};

TEST_F(MixerAudio, DecodesClipsToTheirHeaderLength) {
  EXPECT_EQ(audio().backend().name(), "SDL_mixer");
  EXPECT_EQ(audio().nullBackend(), nullptr);
  for (const char* name : {"click", "shot"})
    EXPECT_NEAR(mixer().decodedLength(clip(name)), clip(name).length(), 0.005) << name;
}

TEST_F(MixerAudio, OneShotsOverlapAndEnd) {
  AudioSource& sfx = source("Sfx");
  sfx.playOneShot(clip("shot"));
  sfx.playOneShot(clip("shot"));
  sfx.playOneShot(clip("click"));
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_TRUE(eventually([&] { return !sfx.isPlaying(); })) << "every one-shot comes to its end";
}

TEST_F(MixerAudio, MoreOneShotsThanChannelsAllSound) {
  AudioSource& sfx = source("Sfx");
  LogCapture log;
  for (int i = 0; i < 40; ++i) sfx.playOneShot(clip("shot"));
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_TRUE(eventually([&] { return !sfx.isPlaying(); }));
}

TEST_F(MixerAudio, LoopedSourcePlaysUntilDisabled) {
  AudioSource& bg = source("BgSound");
  bg.clip = &clip("music");
  bg.loop = true;
  bg.play();
  std::this_thread::sleep_for(400ms);  // twice the clip's length
  EXPECT_TRUE(bg.isPlaying());
  bg.setEnabled(false);
  EXPECT_FALSE(bg.isPlaying());
}

TEST_F(MixerAudio, PausedSoundOutlastsItsLengthThenEndsAfterResume) {
  AudioSource& sfx = source("Sfx");
  audio().pauseAll();
  sfx.playOneShot(clip("click"));
  std::this_thread::sleep_for(300ms);  // three times the clip's length
  EXPECT_TRUE(sfx.isPlaying()) << "a sound started during the pause waits for the resume";
  audio().resumeAll();
  EXPECT_TRUE(eventually([&] { return !sfx.isPlaying(); }));
}

// What the mixer's channels are set to is what is heard: the voice's volume times its group's.
TEST_F(MixerAudio, GroupVolumesReachThePlayingChannels) {
  PlayRequest tune;
  tune.volume = 0.5f;
  tune.loop = true;
  tune.group = AudioGroup::Music;
  const VoiceId song = mixer().play(clip("music"), tune);
  const VoiceId shot = mixer().play(clip("shot"), PlayRequest{});
  ASSERT_NE(song, 0u);
  EXPECT_EQ(mixer().channelVolume(song), 64);
  mixer().setGroupVolume(AudioGroup::Music, 0.5f);
  EXPECT_EQ(mixer().channelVolume(song), 32);
  EXPECT_EQ(mixer().channelVolume(shot), 128);
  mixer().setGroupVolume(AudioGroup::Effects, 0.0f);
  EXPECT_EQ(mixer().channelVolume(shot), 0);
  mixer().setVolume(song, 1.0f);
  EXPECT_EQ(mixer().channelVolume(song), 64);
  // A voice started later takes its group's volume from the first sample on.
  const VoiceId next = mixer().play(clip("click"), PlayRequest{});
  EXPECT_EQ(mixer().channelVolume(next), 0);
  mixer().stop(song);
  EXPECT_EQ(mixer().channelVolume(song), -1);
}

// A long track of the music group plays from its file on the music stream, under the music
// volume, and a second track replaces the first; the same clip as an effect still gets a channel.
TEST_F(MixerAudio, MusicTracksStreamUnderTheMusicVolume) {
  PlayRequest tune;
  tune.loop = true;
  tune.volume = 0.5f;
  tune.group = AudioGroup::Music;
  const VoiceId first = mixer().play(clip("track"), tune);
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(mixer().isPlaying(first));
  EXPECT_EQ(mixer().channelVolume(first), 64);
  mixer().setGroupVolume(AudioGroup::Music, 0.25f);
  EXPECT_EQ(mixer().channelVolume(first), 16);
  mixer().pauseAll();
  EXPECT_TRUE(mixer().isPlaying(first)) << "a paused voice still counts as playing";
  mixer().resumeAll();

  const VoiceId second = mixer().play(clip("track"), tune);
  EXPECT_FALSE(mixer().isPlaying(first));
  EXPECT_TRUE(mixer().isPlaying(second));
  const VoiceId effect = mixer().play(clip("track"), PlayRequest{});
  EXPECT_TRUE(mixer().isPlaying(second)) << "an effect takes a channel, not the stream";
  EXPECT_EQ(mixer().channelVolume(effect), 128);
  mixer().stop(second);
  EXPECT_FALSE(mixer().isPlaying(second));
  mixer().stop(effect);
}

// A track whose file is still downloading counts as playing from the start and really streams
// from the first frame after its file is in; stopped before that, it never starts.
TEST_F(MixerAudio, AMusicTrackOnItsWayStreamsOnceItsFileIsIn) {
  PlayRequest tune;
  tune.loop = true;
  tune.group = AudioGroup::Music;
  for (bool stopEarly : {false, true}) {
    SCOPED_TRACE(stopEarly ? "stopped before it came" : "waited for");
    const std::string name = stopEarly ? "later" : "late";
    engine_->assets().arrivals().expect("sounds/" + name + ".wav", ArrivalHolds::Nothing);
    const VoiceId voice = mixer().play(clip(name), tune);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(mixer().isPlaying(voice));
    EXPECT_EQ(mixer().channelVolume(voice), -1) << "nothing sounds yet";
    if (stopEarly) mixer().stop(voice);
    addWav(name, 9.0);
    engine_->assets().fileArrived("sounds/" + name + ".wav");
    frames(1);
    EXPECT_EQ(mixer().isPlaying(voice), !stopEarly);
    EXPECT_EQ(mixer().channelVolume(voice), stopEarly ? -1 : 128);
    mixer().stop(voice);
  }
}

TEST_F(MixerAudio, UndecodableClipIsALogLineAndSilence) {
  writeFile(root_ / "sounds" / "odd.wav", wavBytes(0.1, {22050, 1, 12}));
  AudioSource& sfx = source("Sfx");
  LogCapture loading;
  AudioClip* odd = engine_->assets().find<AudioClip>("odd");
  ASSERT_NE(odd, nullptr) << "the header still gives a length";
  ASSERT_EQ(loading.lines().size(), 1u);
  EXPECT_THAT(loading.lines()[0], ::testing::StartsWith("audio: cannot decode " + odd->path()));

  LogCapture playing;
  sfx.playOneShot(odd);
  sfx.playOneShot(odd);
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_THAT(playing.lines(), ::testing::IsEmpty()) << "said once, when the clip loaded";
}

// Music a scene started before the device opened (a browser opens it at the player's first
// press) plays on the device once it is open; a one-shot that was playing is not started again.
TEST_F(AudioTest, LoopingMusicStartedBeforeTheDeviceOpensPlaysOnIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  addWav("tune", 2.0);
  addWav("blip", 1.0);
  startEngine();
  GameObject& object = engine_->world().createObject("BgSound");
  AudioSource& music = object.addComponent<AudioSource>();
  music.clip = &clip("tune");
  music.loop = true;
  music.music = true;
  music.play();
  AudioSource& effect = engine_->world().createObject("Sfx").addComponent<AudioSource>();
  effect.clip = &clip("blip");
  effect.play();
  frames(1);
  ASSERT_TRUE(audio().openDevice());
  EXPECT_EQ(audio().backend().name(), "SDL_mixer");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(effect.isPlaying());
}

}  // namespace
}  // namespace qm::test
