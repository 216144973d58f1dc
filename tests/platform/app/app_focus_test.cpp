/*
 * Checks how focus and foreground reports combine into one state, whether the player is present,
 * and how its changes reach listeners. Two tests record what listeners hear from a bare AppFocus;
 * the last connects it to an engine's sound and Input, where the signals of leaving and returning
 * belong to a single frame.
 */
#include "platform/app/app_focus.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace qm {
namespace {

TEST(AppFocus, ListenersHearEachRealChangeOnceInOrder) {
  AppFocus focus;
  std::vector<std::string> heard;
  focus.addListener([&](bool on) { heard.push_back(on ? "sound on" : "sound off"); });
  focus.addListener([&](bool on) { heard.push_back(on ? "input on" : "input off"); });
  focus.report(true);  // already focused: nothing to tell
  focus.report(false);
  focus.report(false);  // window managers repeat themselves
  EXPECT_FALSE(focus.focused());
  focus.report(true);
  // Four reports hold two real changes, and each reaches both listeners in the order they were
  // added, giving four entries.
  EXPECT_EQ(heard, (std::vector<std::string>{"sound off", "input off", "sound on", "input on"}));
}

TEST(AppFocus, ThePlayerIsBackOnlyWithBothTheFocusAndTheForeground) {
  AppFocus focus;
  std::vector<bool> heard;
  focus.addListener([&](bool on) { heard.push_back(on); });
  focus.apply(AppEvent::FocusLost);
  focus.apply(AppEvent::Background);  // still away: no second report
  focus.apply(AppEvent::Foreground);
  EXPECT_FALSE(focus.focused()) << "the window has not got the focus back";
  focus.apply(AppEvent::FocusGained);
  EXPECT_TRUE(focus.focused());
  // Losing the foreground alone, with the focus kept, also counts as away; this gives the second
  // false and true.
  focus.reportForeground(false);
  focus.reportForeground(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true}));
}

TEST(AppFocus, AwayHoldsTheSoundAndTellsTheGameInThatFrameOnly) {
  Engine engine(EngineConfig{});
  AudioSystem& audio = *engine.subsystem<AudioSystem>();
  Input& input = engine.input();
  AppFocus focus;
  pauseSoundWhileAway(focus, audio);
  tellInputAboutAway(focus, input);

  input.beginFrame();
  focus.apply(AppEvent::Background);
  EXPECT_TRUE(audio.backend().paused());
  EXPECT_TRUE(input.appWentAway());
  input.beginFrame();
  EXPECT_FALSE(input.appWentAway());
  EXPECT_TRUE(input.appAway());
  focus.apply(AppEvent::Foreground);
  EXPECT_FALSE(audio.backend().paused());
  EXPECT_TRUE(input.appCameBack());

  // Away and back within one frame's events is no absence for the game.
  input.beginFrame();
  // beginFrame has just cleared the return signalled by Foreground, so neither check below sees a
  // leftover from the frame before.
  focus.apply(AppEvent::FocusLost);
  focus.apply(AppEvent::FocusGained);
  EXPECT_FALSE(input.appWentAway());
  EXPECT_FALSE(input.appCameBack());
}

}  // namespace
}  // namespace qm
