#include "platform/audio/audio_clip.h"

#include <gmock/gmock.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "sound_fixtures.h"

namespace qm::test {
namespace {

using ::testing::HasSubstr;

using AudioClipLoading = AudioTest;

TEST_F(AudioClipLoading, FoundUnderSoundsByNameWavBeforeOgg) {
  addWav("coin", 0.25);
  // This text is no valid Ogg file, so a lookup that preferred the .ogg could not produce the 0.25
  // s length checked below.
  writeFile(root_ / "sounds" / "coin.ogg", "not consulted: the WAV wins");
  startEngine();
  AudioClip& coin = clip("coin");
  EXPECT_EQ(coin.name(), "coin");
  EXPECT_NEAR(coin.length(), 0.25, 1e-4);
  EXPECT_EQ(coin.path(), (root_ / "sounds" / "coin.wav").string());
  // Comparing addresses rather than names proves that a second lookup returns the same object.
  EXPECT_EQ(engine_->assets().find<AudioClip>("coin"), &coin) << "loaded once, then shared";
  EXPECT_EQ(engine_->assets().find<AudioClip>("nothing"), nullptr);
}

// A music file a browser page is still downloading: the clip exists (the scene that names it
// loads), lasts forever until the file is in, then takes the file's length.
TEST_F(AudioClipLoading, AClipWhoseFileIsOnItsWayTakesItOnWhenItArrives) {
  startEngine();
  engine_->assets().arrivals().expect("sounds/late.wav", ArrivalHolds::Nothing);
  AudioClip& late = clip("late");
  EXPECT_TRUE(late.arriving());
  EXPECT_TRUE(std::isinf(late.length()));
  EXPECT_EQ(late.path(), (root_ / "sounds" / "late.wav").string());
  engine_->assets().fileArrived("sounds/other.wav");
  EXPECT_TRUE(late.arriving()) << "another file's arrival";

  addWav("late", 0.5);
  engine_->assets().fileArrived("sounds/late.wav");
  EXPECT_FALSE(late.arriving());
  EXPECT_NEAR(late.length(), 0.5, 1e-4);
  EXPECT_EQ(engine_->assets().find<AudioClip>("late"), &late) << "the same clip, now whole";
}

TEST_F(AudioClipLoading, SceneFieldsNameTheClip) {
  addWav("music", 2.0);
  writeFile(root_ / "scenes" / "sound.json", R"({"objects": [{"name": "BgSound", "components": [
      {"type": "AudioSource", "clip": "music", "loop": true, "volume": 0.5}]}]})");
  startEngine();
  engine_->scenes().loadNow((root_ / "scenes" / "sound.json").string());
  auto* source = engine_->world().find("BgSound")->getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip.get(), &clip("music"));
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  EXPECT_TRUE(source->isPlaying()) << "playOnAwake is on unless the scene turns it off";
  // Exactly one play, so loading the scene did not start the clip twice.
  ASSERT_EQ(silent().plays().size(), 1u);
  EXPECT_EQ(silent().plays()[0].sourceName, "BgSound");
  EXPECT_TRUE(silent().plays()[0].loop);
}

TEST_F(AudioClipLoading, UnknownOrDamagedClipIsAnErrorAtTheField) {
  // The RIFF and WAVE marks stand where a WAV has them, but no proper chunks follow, so the fault
  // lies past the first signature.
  writeFile(root_ / "sounds" / "broken.wav", "RIFF....WAVEnothing useful");
  writeFile(
      root_ / "scenes" / "missing.json",
      R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "nope"}]}]})");
  writeFile(
      root_ / "scenes" / "broken.json",
      R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "broken"}]}]})");
  startEngine();
  struct Case {
    const char* scene;
    const char* message;
  } cases[] = {{"missing.json", "no sound named \"nope\""}, {"broken.json", "broken.wav"}};
  for (const Case& c : cases) {
    std::string file = (root_ / "scenes" / c.scene).string();
    try {
      engine_->scenes().loadNow(file);
      // Without this, a scene that loaded without complaint would pass unnoticed, since the checks
      // are all in the handler.
      ADD_FAILURE() << c.scene << " loaded";
    } catch (const SceneError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.scene));
      EXPECT_THAT(e.what(), HasSubstr("/clip"));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace qm::test
