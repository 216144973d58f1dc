/*
 * Drives audio sources on a back end that makes no sound but keeps a record of plays and counts
 * the voices still running. Time moves only when a test calls frames(), at 60 frames to the
 * second, so ends of clips can be checked to within a frame. Most tests start voices through a
 * source, step the clock and then compare the source's own isPlaying() with the back end's count
 * and records. The group volume test also starts voices on the back end directly, because it needs
 * their ids.
 */
#include "platform/audio/audio_source.h"

#include <gmock/gmock.h>

#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"
#include "sound_fixtures.h"

namespace qm::test {
namespace {

// Sources on the silent back end: what plays, for how long, and what stops it.
class AudioSourceTest : public AudioTest {
 protected:
  // The tests' frame counts are worked out from these three lengths; changing one means recounting
  // the frames.
  AudioSourceTest() {
    addWav("click", 0.1);
    addWav("shot", 0.5);
    addWav("music", 1.0);
    startEngine();
  }
  // The object is inactive while the component is added and set up, so playOnAwake sees the clip
  // and the loop flag when setActive(true) wakes it. A source with a clip is therefore already
  // playing on return, and one without stays silent.
  AudioSource& source(const char* name, const char* clipName = nullptr, bool looping = false) {
    GameObject& object = engine_->world().createObject(name);
    object.setActive(false);
    auto& s = object.addComponent<AudioSource>();
    if (clipName) s.clip = &clip(clipName);
    s.loop = looping;
    object.setActive(true);
    return s;
  }
};

TEST_F(AudioSourceTest, OneShotPlaysForItsClipLengthOnTheClock) {
  AudioSource& sfx = source("Sfx");
  EXPECT_FALSE(sfx.isPlaying()) << "no clip, nothing on awake";
  // Moves the clock off zero, so that the start time in the record (6 / 60 = 0.1) cannot be
  // mistaken for a default.
  frames(6);  // 0.1 s
  sfx.playOneShot(clip("shot"));
  EXPECT_TRUE(sfx.isPlaying());
  frames(29);  // 0.483 s after the shot
  EXPECT_TRUE(sfx.isPlaying());
  frames(2);  // 0.517 s
  EXPECT_FALSE(sfx.isPlaying());

  ASSERT_EQ(silent().plays().size(), 1u);
  const AudioPlayRecord& play = silent().plays()[0];
  EXPECT_EQ(play.clip, "shot");
  EXPECT_EQ(play.sourceName, "Sfx");
  EXPECT_EQ(play.source.get(), &sfx.gameObject());
  EXPECT_NEAR(play.time, 0.1, 1e-6);
  EXPECT_TRUE(play.oneShot);
  EXPECT_FALSE(play.loop);
}

TEST_F(AudioSourceTest, OneShotsOnOneSourceOverlap) {
  AudioSource& sfx = source("Sfx");
  sfx.playOneShot(clip("shot"));
  frames(12);  // 0.2 s
  // Starting at 0.2 s, this shot ends at 0.7 s and the click at 0.3 s, while the first shot ends
  // at 0.5 s. The checks at 0.4, 0.6 and 0.8 s each fall between or after those ends.
  sfx.playOneShot(clip("shot"));
  sfx.playOneShot(clip("click"));
  EXPECT_EQ(silent().playingCount(), 3) << "no one-shot cuts another short";
  frames(12);  // 0.4 s: the click is over, both shots still sound
  EXPECT_EQ(silent().playingCount(), 2);
  frames(12);  // 0.6 s: the first shot is over, the second still sounds
  EXPECT_EQ(silent().playingCount(), 1);
  EXPECT_TRUE(sfx.isPlaying());
  frames(12);  // 0.8 s
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_EQ(silent().plays().size(), 3u);
}

TEST_F(AudioSourceTest, OneShotLeavesTheMainClipAloneAndPlayRestartsIt) {
  AudioSource& bg = source("BgSound", "music", true);
  ASSERT_TRUE(bg.isPlaying()) << "playOnAwake starts the clip";
  bg.playOneShot(clip("click"));
  EXPECT_EQ(silent().playingCount(), 2);
  // Two seconds is twice the length of "music" and far past the click's 0.1 s, so the count drops
  // to the looped voice alone.
  frames(120);
  EXPECT_TRUE(bg.isPlaying()) << "a looped clip plays on past its length";
  EXPECT_EQ(silent().playingCount(), 1);

  bg.play();
  EXPECT_EQ(silent().playingCount(), 1) << "play restarts the clip rather than adding to it";
  bg.stop();
  EXPECT_FALSE(bg.isPlaying());
  EXPECT_EQ(silent().playingCount(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsEverySound) {
  // The lambdas capture nothing, which lets them convert to plain function pointers.
  struct Case {
    const char* label;
    void (*silence)(AudioSource&);
    void (*restore)(AudioSource&);
  } cases[] = {
      {"disable", [](AudioSource& s) { s.setEnabled(false); },
       [](AudioSource& s) { s.setEnabled(true); }},
      {"deactivate", [](AudioSource& s) { s.gameObject().setActive(false); },
       [](AudioSource& s) { s.gameObject().setActive(true); }},
      {"deactivate parent",
       [](AudioSource& s) { s.transform().parent()->gameObject().setActive(false); },
       [](AudioSource& s) { s.transform().parent()->gameObject().setActive(true); }},
  };
  for (const Case& c : cases) {
    AudioSource& bg = source("BgSound", "music", true);
    GameObject& parent = engine_->world().createObject("Holder");
    // Every case gets the parent, though only the last one switches it, so that all three start
    // from the same hierarchy.
    bg.transform().setParent(&parent.transform());
    bg.playOneShot(clip("shot"));
    ASSERT_EQ(silent().playingCount(), 2) << c.label;

    c.silence(bg);
    EXPECT_FALSE(bg.isPlaying()) << c.label;
    EXPECT_EQ(silent().playingCount(), 0) << c.label << ": one-shots stop too";
    c.restore(bg);
    EXPECT_TRUE(bg.isPlaying()) << c.label << ": playOnAwake starts the clip again";
    // One and not two: the looped clip starts afresh, but the one-shot that was cut off does not
    // return.
    EXPECT_EQ(silent().playingCount(), 1) << c.label;
    // The world is shared by all the cases, so a loop left running here would be counted in the
    // next one.
    bg.stop();
  }
}

TEST_F(AudioSourceTest, RemovedObjectFallsSilent) {
  AudioSource& bg = source("BgSound", "music", true);
  bg.playOneShot(clip("shot"));
  destroy(bg.gameObject());
  // The silence is checked after a full frame has run, not straight after destroy().
  frames(1);
  EXPECT_EQ(silent().playingCount(), 0);
  // The record's link to the object empties once the object is gone, but the name remains, so old
  // plays can still be told apart.
  EXPECT_TRUE(silent().plays()[0].source.empty());
  EXPECT_EQ(silent().plays()[0].sourceName, "BgSound");
}

TEST_F(AudioSourceTest, SoundIgnoresTheTimeScale) {
  AudioSource& sfx = source("Sfx");
  Time::setTimeScale(0);
  sfx.playOneShot(clip("shot"));
  frames(36);  // 0.6 s of real time, no game time
  EXPECT_FALSE(sfx.isPlaying()) << "a paused game still hears its click end";
  // Both stamps belong to the start of the shot, before any frame ran; the 0.6 s that follow do
  // not alter them.
  EXPECT_EQ(silent().plays()[0].time, 0.0);
  EXPECT_NEAR(silent().plays()[0].realTime, 0.0, 1e-9);
}

TEST_F(AudioSourceTest, PauseAllHoldsSoundsAndStartsNewOnesHeld) {
  AudioSource& sfx = source("Sfx");
  sfx.playOneShot(clip("shot"));
  frames(15);  // 0.25 s into the shot
  audio().pauseAll();
  // Pauses are not counted: the single resumeAll() below undoes both calls.
  audio().pauseAll();  // focus loss and backgrounding may both report
  // Started while held, the click still has its whole 0.1 s to run at the resume, and the shot has
  // 0.5 - 0.25 = 0.25 s.
  sfx.playOneShot(clip("click"));
  frames(60);
  EXPECT_EQ(silent().playingCount(), 2) << "nothing runs out while paused";
  audio().resumeAll();
  frames(5);  // 0.083 s after resuming: the click is still sounding
  EXPECT_EQ(silent().playingCount(), 2);
  frames(2);  // 0.117 s: the click is over; the shot has 0.13 s left
  EXPECT_EQ(silent().playingCount(), 1);
  // Sixteen frames since the resume make 0.267 s, just past the shot's remaining 0.25 s.
  frames(9);  // 0.267 s
  EXPECT_FALSE(sfx.isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeReachTheBackEnd) {
  AudioSource& sfx = source("Sfx");
  sfx.setVolume(0.5f);
  sfx.playOneShot(clip("click"), 0.5f);
  sfx.setMute(true);
  sfx.playOneShot(clip("click"));
  ASSERT_EQ(silent().plays().size(), 2u);
  // The source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(silent().plays()[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(silent().plays()[1].volume, 0.0f);
  EXPECT_TRUE(sfx.isPlaying()) << "a muted source still plays";
}

// The player's music and effects volumes scale what is already playing and what starts later,
// each group on its own, and they outlive a change of back end.
TEST_F(AudioSourceTest, GroupVolumesScaleTheirOwnVoicesPlayingOrNot) {
  AudioSource& music = source("Music", "music", true);
  music.music = true;
  music.setVolume(0.6f);
  // Comes after the group flag and the volume are set, so that the restarted clip begins with
  // both.
  music.play();
  NullAudioBackend& backend = silent();
  PlayRequest effect;
  const VoiceId shot = backend.play(clip("shot"), effect);
  PlayRequest tune;
  tune.volume = 0.5f;
  tune.group = AudioGroup::Music;
  tune.loop = true;
  const VoiceId song = backend.play(clip("music"), tune);

  audio().setGroupVolume(AudioGroup::Music, 0.25f);
  // The voice's 0.5 times the group's 0.25. Raising the voice to 1.0 below gives 0.25, so the
  // group's factor is kept apart and not folded into the voice's volume.
  EXPECT_FLOAT_EQ(backend.heardVolume(song), 0.125f);
  EXPECT_FLOAT_EQ(backend.heardVolume(shot), 1.0f) << "effects keep their own volume";
  backend.setVolume(song, 1.0f);
  EXPECT_FLOAT_EQ(backend.heardVolume(song), 0.25f);

  audio().setGroupVolume(AudioGroup::Effects, 2.0f);  // clamped to full
  audio().setGroupVolume(AudioGroup::Music, -1.0f);   // and to silence
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Effects), 1.0f);
  EXPECT_FLOAT_EQ(backend.heardVolume(song), 0.0f);
  music.playOneShot(clip("click"));
  ASSERT_FALSE(backend.plays().empty());
  const AudioPlayRecord& last = backend.plays().back();
  EXPECT_EQ(last.group, AudioGroup::Music) << "a music source's one-shots are music too";
  // The record holds the source's volume and the group's separately, so a silenced group does not
  // hide what the source asked for.
  EXPECT_FLOAT_EQ(last.volume, 0.6f);
  EXPECT_FLOAT_EQ(last.groupVolume, 0.0f);

  audio().setGroupVolume(AudioGroup::Music, 0.4f);
  // Nothing after this uses `backend` or `last`, which refer to the back end being replaced.
  audio().useBackend(std::make_unique<NullAudioBackend>(engine_->clock()));
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Music), 0.4f);
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Effects), 1.0f);
}

// A headless run plays sounds for as long as it lasts; its record of them must not grow with it.
TEST_F(AudioSourceTest, ALongRunKeepsOnlyTheLatestPlaysOnRecord) {
  AudioSource& sfx = source("Sfx");
  const std::size_t limit = NullAudioBackend::kRecordLimit;
  // Passes the limit several times over, so trimming has to work repeatedly and not just once.
  for (std::size_t i = 0; i < 3 * limit + 5; ++i) {
    sfx.playOneShot(clip(i % 2 ? "click" : "shot"));
    // Forty frames are 0.667 s, longer than a shot, so voices do not pile up across bursts. The
    // last index is even when the limit is even, so no frames follow the final shot and it is
    // still sounding at the end.
    if (i % 64 == 63) frames(40);  // the shots end, as they would between bursts of fire
  }
  const auto& plays = silent().plays();
  // Capacity rather than size, because the memory held is what must stay bounded.
  EXPECT_LE(plays.capacity(), limit);
  // Trimming may drop older plays in bulk, but at least half the limit has to remain.
  EXPECT_GE(plays.size(), limit / 2);
  EXPECT_EQ(plays.back().clip, "shot");  // the last of them, number 3 * limit + 4
  EXPECT_TRUE(sfx.isPlaying());
}

TEST_F(AudioSourceTest, PlayingWhatCannotPlayIsALogLine) {
  AudioSource& sfx = source("Sfx");
  LogCapture log;
  sfx.playOneShot(nullptr);
  sfx.setEnabled(false);
  sfx.playOneShot(clip("click"));
  // With a clip set, the disabled source is the only reason left for play() to refuse.
  sfx.clip = &clip("click");
  sfx.play();
  EXPECT_TRUE(log.contains("audio: \"Sfx\" was asked to play a one-shot without a clip"));
  EXPECT_TRUE(log.contains("audio: \"Sfx\" cannot play while its source is disabled"));
  EXPECT_TRUE(silent().plays().empty());
  EXPECT_FALSE(sfx.isPlaying());
}

TEST_F(AudioSourceTest, CopiesStartSilentWithTheOriginalsSettings) {
  AudioSource& original = source("Gun", "shot");
  original.volume = 0.3f;
  GameObject& copy = instantiate(original.gameObject());
  auto* copied = copy.getComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip.get(), &clip("shot"));
  EXPECT_FLOAT_EQ(copied->volume, 0.3f);
  // Silences the original first, so that a sound still playing can only be the copy's.
  original.stop();
  EXPECT_TRUE(copied->isPlaying()) << "its own playOnAwake, not the original's sound";
  EXPECT_EQ(silent().plays().back().sourceName, "Gun(Clone)");
}

}  // namespace
}  // namespace qm::test
