// The settings panel of the real menu scene and the two toggles of the real pause menu: what a
// tap changes, what the panel shows, and what the sound output is told.
#include "front_end/sound_settings_panel.h"

#include <gtest/gtest.h>

#include "front_end/mainu_menu_controller.h"
#include "front_end/menu_fixture.h"
#include "front_end/sound_settings.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/time.h"
#include "run/player_controller.h"
#include "support/runner_stands.h"

namespace qm {
namespace {

// Each test drives the real scene with taps and keys, then compares up to three places that must
// agree: the stored integer, what the panel draws, and the group volume held by the audio system.
// The helpers here look their objects up afresh on each call, so they keep working after a scene
// has been loaded.
class SettingsPanel : public test::MenuFixture {
 protected:
  void openSettings() {
    tap("MainMenu/SettingsBtn");
    // Gives the slide time to end, so that later checks and taps meet a panel at rest.
    seconds(0.6);
  }
  AudioSystem& audio() { return *engine_.subsystem<AudioSystem>(); }
  MainuMenuController& menu() {
    return *object("MenuController").getComponent<MainuMenuController>();
  }
  // The position is taken as the bar's centre, so half the world width to its left is the end that
  // must stay put while the bar shrinks.
  float barLeftEnd(const std::string& path) {
    Transform& bar = object(path).transform();
    return bar.position().x - bar.lossyScale().x / 2;
  }
};

TEST_F(SettingsPanel, SlidesInFromTheSettingsButtonAndBackOutByItsBackButtonOrTheBackKey) {
  open();
  openSettings();
  EXPECT_TRUE(menu().isOnSettingsMenu);
  EXPECT_NEAR(at("SettingsMenu").x, 0.0f, 1e-3f);
  EXPECT_NEAR(at("MainMenu").x, 20.0f, 1e-3f);
  tap("SettingsMenu/SettingsBtnBack");
  seconds(0.6);
  EXPECT_FALSE(menu().isOnSettingsMenu);
  EXPECT_NEAR(at("SettingsMenu").x, -20.0f, 1e-3f);
  EXPECT_NEAR(at("MainMenu").y, 0.5f, 1e-3f);

  openSettings();
  key(Key::Escape);  // Back closes the panel rather than quitting
  EXPECT_FALSE(quitAsked());
  EXPECT_FALSE(menu().isOnSettingsMenu);
  // Lets the panel finish leaving, so that the next Back meets the main menu, where it quits.
  seconds(0.6);
  // A pad's Back button is the same Back.
  frame([](Input& in) { in.padDown(PadButton::Back); });
  EXPECT_FALSE(quitAsked()) << "Back acts when it comes up";
  frame([](Input& in) { in.padUp(PadButton::Back); });
  EXPECT_TRUE(quitAsked());
}

TEST_F(SettingsPanel, VolumeStepsAndTogglesAreStoredShownAndHeardAtOnce) {
  open();
  openSettings();
  EXPECT_EQ(text("SettingsMenu/MusicVolumeText"), "100");
  EXPECT_EQ(face("SettingsMenu/MusicToggle"), "btn_music_on");
  // Width and left end at 100 are the baseline: at 80 the bar must be 0.8 times as wide and start
  // at the same place.
  const float fullWidth = object("SettingsMenu/MusicVolumeBar").transform().lossyScale().x;
  const float leftEnd = barLeftEnd("SettingsMenu/MusicVolumeBar");

  tap("SettingsMenu/MusicVolumeDown");
  tap("SettingsMenu/MusicVolumeDown");
  // One tap is a step of 10, so two of them take 100 to 80, and the output gets 80 / 100 = 0.8.
  EXPECT_EQ(stored("MusicVolume"), 80);
  EXPECT_EQ(text("SettingsMenu/MusicVolumeText"), "80");
  EXPECT_NEAR(object("SettingsMenu/MusicVolumeBar").transform().lossyScale().x, 0.8f * fullWidth,
              1e-4f);
  EXPECT_NEAR(barLeftEnd("SettingsMenu/MusicVolumeBar"), leftEnd, 1e-4f);
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Music), 0.8f);

  // The tap is split in two because the pressed face can only be seen between press and release.
  glm::vec2 toggle = pointOn("SettingsMenu/MusicToggle");
  pressAt(toggle);
  EXPECT_EQ(face("SettingsMenu/MusicToggle"), "btn_music_on_pressed");
  releaseAt(toggle);
  EXPECT_EQ(face("SettingsMenu/MusicToggle"), "btn_music_off");
  EXPECT_EQ(stored("MusicVolume"), 0);
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Music), 0.0f);
  // At 0 the bar is switched off as an object, not drawn with no width.
  EXPECT_FALSE(object("SettingsMenu/MusicVolumeBar").activeSelf());
  tap("SettingsMenu/MusicToggle");
  EXPECT_EQ(stored("MusicVolume"), 80) << "back at the last level above 0";
  EXPECT_EQ(face("SettingsMenu/MusicToggle"), "btn_music_on");

  tap("SettingsMenu/SoundToggle");
  EXPECT_EQ(stored("SoundVolume"), 0);
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Effects), 0.0f);
  EXPECT_EQ(face("SettingsMenu/SoundToggle"), "btn_sound_off");
  EXPECT_EQ(stored("MusicVolume"), 80) << "the two are apart";
}

TEST_F(SettingsPanel, TheStoredVolumesHoldFromTheMenusStartAndItsMusicIsUnderThem) {
  open({{"MusicVolume", 30}, {"SoundVolume", 0}});
  // Checked before the panel is opened, so the stored levels must reach the output without its
  // help.
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Music), 0.3f);
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Effects), 0.0f);
  // Without this flag the checks in the loop would pass unnoticed if no such clip had been played.
  bool menuMusic = false;
  for (const AudioPlayRecord& play : audio().nullBackend()->plays())
    if (play.clip == "music_menu") {
      menuMusic = true;
      EXPECT_TRUE(play.loop);
      EXPECT_EQ(play.group, AudioGroup::Music);
    }
  EXPECT_TRUE(menuMusic) << "the menu has music of its own";
  openSettings();
  EXPECT_EQ(text("SettingsMenu/MusicVolumeText"), "30");
  EXPECT_EQ(face("SettingsMenu/SoundToggle"), "btn_sound_off");
}

// The pause menu carries the same two toggles; the run's music is under the music setting.
TEST_F(SettingsPanel, ThePauseMenusTogglesWorkTheSameSettings) {
  // Stored before the scene loads, and straight into the store, so no settings call has seen 60 as
  // a level yet.
  engine_.setInt("MusicVolume", 60);
  engine_.scenes().loadNow("gameplay");
  frame();
  // A fatal failure inside the helper only leaves the helper; the macro ends this test as well.
  ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine_));
  pressAt({960, 540});
  releaseAt({960, 540});
  seconds(1.0);
  tap("InGameUI/Hud/RightAnchor/pauseBtn");
  // Scaled time stands still from here on, so the toggles have to answer without it.
  ASSERT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(face("InGameUI/ResumeMenu/MusicToggle"), "btn_music_on");
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Music), 0.6f);

  tap("InGameUI/ResumeMenu/MusicToggle");
  EXPECT_EQ(stored("MusicVolume"), 0);
  EXPECT_FLOAT_EQ(audio().groupVolume(AudioGroup::Music), 0.0f);
  EXPECT_EQ(face("InGameUI/ResumeMenu/MusicToggle"), "btn_music_off");
  tap("InGameUI/ResumeMenu/SoundToggle");
  EXPECT_EQ(stored("SoundVolume"), 0);
  tap("InGameUI/ResumeMenu/MusicToggle");
  // Switching off must itself have remembered the 60, and the sound toggle in between must not
  // have disturbed it.
  EXPECT_EQ(stored("MusicVolume"), 60);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the toggles leave the pause alone";

  bool runMusic = false;
  // Each matching record overwrites the flag, so the latest play of the clip decides, and no play
  // at all leaves it false.
  for (const AudioPlayRecord& play : audio().nullBackend()->plays())
    if (play.clip == "music_run") runMusic = play.group == AudioGroup::Music;
  EXPECT_TRUE(runMusic);
}

}  // namespace
}  // namespace qm
