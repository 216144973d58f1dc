// What a run sounds like, read from the silent back end's record of every play: the bot plays
// the real run scene, and every effect it causes is heard once per cause on one of the sound
// player's two sources, the music loops from the start and stops with the run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/scene/scene_manager.h"
#include "run/auto_player.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm {
namespace {

class RunSounds : public test::RunFixture {
 protected:
  void SetUp() override {
    engine_.scenes().loadNow("gameplay");
    frame();
    ASSERT_TRUE(PlayerController::Static.get());
    PlayerController::Static->gameObject().addComponent<AutoPlayer>();
  }
  NullAudioBackend& silent() { return *engine_.subsystem<AudioSystem>()->nullBackend(); }
  // Plays until the first run is over (or `seconds` of game time have passed).
  void playOneRun(double seconds) {
    InGameUIController* hud = InGameUIController::Static.get();
    for (int i = 0; i < seconds * 60 && !hud->isGamedEnded; ++i) frame();
  }
  std::map<std::string, int> effectsBySource(std::map<std::string, int>* bySource) {
    std::map<std::string, int> clips;
    for (const AudioPlayRecord& play : silent().plays()) {
      ++clips[play.clip];
      if (bySource && play.oneShot) ++(*bySource)[play.sourceName];
    }
    return clips;
  }
};

TEST_F(RunSounds, ARunPlaysItsEffectsOnTheSoundPlayerAndItsMusicUntilTheEnd) {
  playOneRun(240);
  std::map<std::string, int> bySource;
  std::map<std::string, int> clips = effectsBySource(&bySource);
  InGameUIController* hud = InGameUIController::Static.get();

  // The scene's music starts with it, looping, and is the only sound not on the effect sources.
  EXPECT_EQ(clips["music_run"], 1);
  ASSERT_FALSE(silent().plays().empty());
  EXPECT_EQ(silent().plays().front().clip, "music_run");
  EXPECT_TRUE(silent().plays().front().loop);
  // The bot jumps, collects, shoots with the starting gun and hits what it shoots.
  EXPECT_GT(clips["jump"], 0);
  EXPECT_GT(hud->CollectedCoins, 0);
  EXPECT_GE(clips["coin"], hud->CollectedCoins);
  EXPECT_GT(clips["shot_gun1"], 0);
  EXPECT_GT(hud->killCount, 0);
  EXPECT_GT(clips["enemy_hit"], 0);
  int effects = 0;
  for (const auto& [source, count] : bySource) {
    EXPECT_TRUE(source == "Effects1" || source == "Effects2") << source;
    effects += count;
  }
  EXPECT_EQ(effects, static_cast<int>(silent().plays().size()) - 1);

  // The run's end switches the music off.
  ASSERT_TRUE(hud->isGamedEnded) << "the bot outlived four minutes";
  frame();
  GameObject* music = engine_.world().find("BgSound");
  ASSERT_TRUE(music);
  EXPECT_FALSE(music->getComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace qm
