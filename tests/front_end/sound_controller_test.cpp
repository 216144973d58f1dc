#include "front_end/sound_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_manager.h"

namespace qm {
namespace {

constexpr double kFrame = 1.0 / 64;

// Clips are made in memory with a length: the silent back end only needs how long they sound.
class SoundPlayer : public ::testing::Test {
 protected:
  SoundPlayer() {
    clip("click", 0.125);
    clip("coin", 0.25);
    clip("power", 0.5);
    clip("jump", 0.5);
    for (const char* shot : {"shot1", "shot2", "shot3", "shot4", "laser"}) clip(shot, 0.25);
    clip("hit", 0.25);
  }
  AudioClip* clip(const std::string& name, double seconds) {
    return static_cast<AudioClip*>(&engine_.assets().add(
        std::make_unique<AudioClip>(name, "/nowhere/" + name + ".wav", seconds)));
  }
  AudioClip* named(const std::string& name) { return engine_.assets().find<AudioClip>(name); }

  // A player with `sources` effect sources on children "Effects1", "Effects2", ...
  SoundController& player(int sources = 2) {
    GameObject& object = engine_.world().createObject("SoundController");
    SoundController& sound = object.addComponent<SoundController>();
    for (int i = 0; i < sources; ++i) {
      GameObject& child = engine_.world().createObject("Effects" + std::to_string(i + 1));
      child.transform().setParent(&object.transform());
      auto& source = child.addComponent<AudioSource>();
      source.playOnAwake = false;
      sound.audioSources.push_back(&source);
    }
    sound.ClickSound = named("click");
    sound.CoinsCollectSound = named("coin");
    sound.powersound = named("power");
    sound.JumpSound = named("jump");
    sound.Bullet1Sound = named("shot1");
    sound.Bullet2Sound = named("shot2");
    sound.Bullet3Sound = named("shot3");
    sound.Bullet4Sound = named("shot4");
    sound.LaserfireSound = named("laser");
    sound.EmemyDead = named("hit");
    return sound;
  }
  NullAudioBackend& silent() { return *engine_.subsystem<AudioSystem>()->nullBackend(); }
  // Each play as "clip@source".
  std::vector<std::string> takePlays() {
    std::vector<std::string> out;
    for (const AudioPlayRecord& play : silent().plays()) {
      out.push_back(play.clip + "@" + play.sourceName);
      EXPECT_TRUE(play.oneShot) << play.clip;
      EXPECT_EQ(play.volume, 1.0f) << play.clip;
    }
    silent().clearPlays();
    return out;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_.frame(kFrame);
  }

  Engine engine_{EngineConfig{}};
};

TEST_F(SoundPlayer, BusyFirstSourceSendsEffectsToTheSecondUntilItIsIdleAgain) {
  SoundController& sound = player();
  frames(1);
  sound.PlayJumpSound();  // 0.5 s on the first source
  sound.swithAudioSources(sound.Bullet1Sound);
  sound.swithAudioSources(sound.Bullet1Sound);
  frames(8);  // 0.125 s
  sound.PlayEmemyDead();
  EXPECT_EQ(takePlays(), (std::vector<std::string>{"jump@Effects1", "shot1@Effects2",
                                                   "shot1@Effects2", "hit@Effects2"}));
  // Rapid fire stacks up on the second source: nothing there is cut short.
  EXPECT_EQ(silent().playingCount(), 4);

  frames(24);  // 0.5 s: the jump is over, the first source is free again
  sound.PlayClickSound();
  sound.PlayCoinsCollectSound();  // the click keeps the first source busy
  EXPECT_EQ(takePlays(), (std::vector<std::string>{"click@Effects1", "coin@Effects2"}));
  frames(8);  // the click (0.125 s) is over
  sound.Playpowersound();
  EXPECT_EQ(takePlays(), (std::vector<std::string>{"power@Effects1"}));
}

TEST_F(SoundPlayer, EveryPlayOperationByNamePlaysItsOwnClip) {
  SoundController& sound = player();
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"PlayClickSound", "click"},     {"PlayCoinsCollectSound", "coin"},
      {"Playpowersound", "power"},     {"PlayJumpSound", "jump"},
      {"PlayBullet1Sound", "shot1"},   {"PlayBullet2Sound", "shot2"},
      {"PlayBullet3Sound", "shot3"},   {"PlayBullet4Sound", "shot4"},
      {"PlayLaserfireSound", "laser"}, {"PlayEmemyDead", "hit"},
  };
  for (const auto& [operation, clipName] : cases) {
    frames(64);  // every clip is over: the first source takes it
    EXPECT_EQ(sound.gameObject().sendMessage(operation), 1) << operation;
    EXPECT_EQ(takePlays(), std::vector<std::string>{std::string(clipName) + "@Effects1"})
        << operation;
  }
}

TEST_F(SoundPlayer, FromASceneFileItPublishesItselfInItsStartStep) {
  SoundController::Static = nullptr;
  engine_.scenes().loadNow(std::string(QM_TEST_FIXTURES) + "/scenes/sound_player.json");
  EXPECT_EQ(SoundController::Static.get(), nullptr) << "not before its start step";
  frames(1);
  SoundController* sound = SoundController::Static.get();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->JumpSound.get(), named("jump"));
  sound->PlayJumpSound();
  sound->PlayClickSound();
  EXPECT_EQ(takePlays(), (std::vector<std::string>{"jump@Effects1", "click@Effects2"}));

  // A scene load removes it; the handle then reads empty rather than dangling.
  engine_.scenes().loadNow(std::string(QM_TEST_FIXTURES) + "/scenes/probe.json");
  frames(1);
  EXPECT_EQ(SoundController::Static.get(), nullptr);
}

TEST_F(SoundPlayer, AnIncompleteSetUpLogsAndNeverCrashes) {
  LogCapture log;
  SoundController& lone = player(1);
  frames(1);
  lone.PlayJumpSound();
  lone.PlayClickSound();  // no second source: the busy first one still takes it
  EXPECT_EQ(takePlays(), (std::vector<std::string>{"jump@Effects1", "click@Effects1"}));

  lone.audioSources.clear();
  lone.PlayClickSound();
  EXPECT_TRUE(log.contains("SoundController on \"SoundController\": no sound source to play on"));

  SoundController& other = player(2);
  other.ClickSound = nullptr;
  other.PlayClickSound();
  EXPECT_TRUE(takePlays().empty());
  EXPECT_EQ(log.lines().size(), 2u) << "the missing clip is one line, from the source";
}

}  // namespace
}  // namespace qm
