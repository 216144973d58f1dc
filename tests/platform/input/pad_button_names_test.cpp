#include "platform/input/pad_button_names.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

// The names are SDL's and PadButton follows SDL's numbering: checked against SDL's own table, so
// a button slipped out of order shows here rather than as the wrong button on a real pad.
TEST(PadButtonNames, AreSdlsNamesInSdlsOrder) {
  for (std::size_t i = 0; i < kPadButtonCount; ++i) {
    const auto button = static_cast<PadButton>(i);
    const std::string name(padButtonName(button));
    EXPECT_EQ(SDL_GameControllerGetButtonFromString(name.c_str()),
              static_cast<SDL_GameControllerButton>(i))
        << name;
    EXPECT_EQ(padButtonNamed(name), button) << name;
  }
  EXPECT_EQ(static_cast<int>(kPadButtonCount), static_cast<int>(SDL_CONTROLLER_BUTTON_MAX));
}

TEST(PadButtonNames, ReadTheDpadAliasesAndNothingLoose) {
  EXPECT_EQ(padButtonNamed("dpad_up"), PadButton::DpadUp);
  EXPECT_EQ(padButtonNamed("dpad_down"), PadButton::DpadDown);
  EXPECT_EQ(padButtonNamed("dpad_left"), PadButton::DpadLeft);
  EXPECT_EQ(padButtonNamed("dpad_right"), PadButton::DpadRight);
  for (const char* bad : {"", "A", "Start", "dpad", "a ", "button_a"})
    EXPECT_FALSE(padButtonNamed(bad)) << "'" << bad << "'";
}

}  // namespace
}  // namespace qm
