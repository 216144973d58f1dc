// The player's volumes: stored 0..100, toggled between 0 and the last level above 0, and handed
// to the sound output as they change.
#include "front_end/sound_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using Channel = SoundSettings::Channel;

// Asks the engine's audio system rather than the settings, so a volume that was stored but never
// handed on shows up as a difference.
float heard(Engine& engine, AudioGroup group) {
  return engine.subsystem<AudioSystem>()->groupVolume(group);
}

TEST(SoundSettings, ToggleAndStepsFollowTheLastLevelAboveZero) {
  struct Case {
    const char* what;
    // No value leaves the key absent, which reads as 100; that differs from a stored 0, which
    // reads as off.
    std::optional<int> stored;  // MusicVolume before anything is done
    std::vector<int> steps;     // 0 is a toggle, others volume steps
    int volume;                 // MusicVolume afterwards
    bool on;
  };
  // For example, 20 with two steps down goes to 10 and then 0; the toggle finds it off and returns
  // to 10, the last level above 0, not to the 20 it started from.
  const std::vector<Case> cases = {
      {"absent is full", std::nullopt, {}, 100, true},
      {"off", std::nullopt, {0}, 0, false},
      {"off and on again", std::nullopt, {0, 0}, 100, true},
      {"back on at the level it had", 100, {-1, -1, -1, 0, 0}, 70, true},
      {"down to 0 and on at the last level above it", 20, {-1, -1, 0}, 10, true},
      {"no higher than full", 95, {+1, +1}, 100, true},
      {"no lower than 0", 10, {-1, -1, -1}, 0, false},
      {"a step up from off", std::nullopt, {0, +1}, 10, true},
      {"a level stored on its own comes back too", 60, {0, 0}, 60, true},
      {"an odd stored value is clamped", 250, {}, 100, true},
      {"a negative one too", -7, {}, 0, false},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps one case's volume and remembered level out of the next.
    Engine engine;
    if (c.stored) engine.setInt(SoundSettings::kMusicVolume, *c.stored);
    for (int step : c.steps) {
      if (step == 0)
        SoundSettings::toggle(Channel::Music);
      else
        SoundSettings::step(Channel::Music, step);
    }
    EXPECT_EQ(SoundSettings::volume(Channel::Music), c.volume) << c.what;
    EXPECT_EQ(SoundSettings::isOn(Channel::Music), c.on) << c.what;
    EXPECT_EQ(SoundSettings::volume(Channel::Sound), 100) << c.what << ": the other one stays";
    // Writing the store directly does not tell the output anything, so the group is compared only
    // where a step or toggle has run.
    if (!c.steps.empty()) {
      EXPECT_FLOAT_EQ(heard(engine, AudioGroup::Music), c.volume / 100.0f) << c.what;
    }
  }
}

TEST(SoundSettings, EachVolumeReachesItsOwnGroupAndApplyHandsOverWhatIsStored) {
  Engine engine;
  SoundSettings::setVolume(Channel::Sound, 30);
  EXPECT_FLOAT_EQ(heard(engine, AudioGroup::Effects), 0.3f);
  EXPECT_FLOAT_EQ(heard(engine, AudioGroup::Music), 1.0f);
  // The fallback of -1 cannot be mistaken for a volume, so a key that was never written fails
  // here.
  EXPECT_EQ(engine.getInt(SoundSettings::kSoundVolume, -1), 30);

  engine.setInt(SoundSettings::kMusicVolume, 45);  // as another session left it
  // Both channels are handed over again: music moves to 45 / 100, and the effects keep their 0.3.
  SoundSettings::apply();
  EXPECT_FLOAT_EQ(heard(engine, AudioGroup::Music), 0.45f);
  EXPECT_FLOAT_EQ(heard(engine, AudioGroup::Effects), 0.3f);
}

TEST(SoundSettings, TheLevelToTurnBackOnAtSurvivesARestart) {
  const test::TempFolder dir("sound-settings");
  {
    // The inner scope destroys the first engine before the second one opens the same folder.
    EngineConfig config;
    config.dataDir = dir.string();
    Engine engine(std::move(config));
    SoundSettings::setVolume(Channel::Music, 40);
    SoundSettings::toggle(Channel::Music);
    EXPECT_EQ(SoundSettings::volume(Channel::Music), 0);
  }
  EngineConfig config;
  config.dataDir = dir.string();
  Engine engine(std::move(config));
  EXPECT_EQ(SoundSettings::volume(Channel::Music), 0);
  // The stored volume is 0 by now, so the 40 can only come from a remembered level that was kept
  // in the folder too.
  SoundSettings::toggle(Channel::Music);
  EXPECT_EQ(SoundSettings::volume(Channel::Music), 40);
}

}  // namespace
}  // namespace qm
