#include "platform/input/sdl_gamepads.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/sdl_input.h"

namespace qm {
namespace {

SDL_Event buttonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event removedEvent(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

// Synthetic SDL events, the way SDL delivers them, through SdlInput as the window does.
class SdlGamepadsTest : public ::testing::Test {
 protected:
  void press(SDL_JoystickID pad, SDL_GameControllerButton b) {
    sdl.handle(buttonEvent(pad, b, true));
  }
  void lift(SDL_JoystickID pad, SDL_GameControllerButton b) {
    sdl.handle(buttonEvent(pad, b, false));
  }

  Input input;
  SdlInput sdl{input};
};

TEST_F(SdlGamepadsTest, ButtonsBecomePadButtonsWithTheirEdges) {
  input.beginFrame();
  press(3, SDL_CONTROLLER_BUTTON_A);
  press(3, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_TRUE(input.getPadButtonDown(PadButton::A));
  EXPECT_TRUE(input.getPadButtonDown(PadButton::DpadRight));
  input.beginFrame();
  lift(3, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(input.getPadButtonUp(PadButton::A));
  EXPECT_TRUE(input.getPadButton(PadButton::DpadRight));
  // A button number SDL may add later is no button of ours.
  SDL_Event odd = buttonEvent(3, SDL_CONTROLLER_BUTTON_MAX, true);
  EXPECT_TRUE(sdl.handle(odd));
}

TEST_F(SdlGamepadsTest, UnpluggingAPadLetsGoOfItsButtonsButNotAnotherPadsHold) {
  input.beginFrame();
  press(1, SDL_CONTROLLER_BUTTON_A);
  press(1, SDL_CONTROLLER_BUTTON_X);
  press(2, SDL_CONTROLLER_BUTTON_A);  // a second pad holds A too
  input.beginFrame();
  sdl.handle(removedEvent(1));
  EXPECT_TRUE(input.getPadButtonUp(PadButton::X));
  EXPECT_FALSE(input.getPadButtonUp(PadButton::A));
  EXPECT_TRUE(input.getPadButton(PadButton::A));
  input.beginFrame();
  sdl.handle(removedEvent(2));
  EXPECT_TRUE(input.getPadButtonUp(PadButton::A));
  // Late events of a pad that is gone, and the removal of one never seen, break nothing.
  sdl.handle(removedEvent(2));
  sdl.handle(removedEvent(77));
  input.beginFrame();
  for (std::size_t b = 0; b < kPadButtonCount; ++b)
    EXPECT_FALSE(input.getPadButton(static_cast<PadButton>(b))) << b;
}

TEST_F(SdlGamepadsTest, LosingTheFocusLetsGoOfEveryPadButton) {
  input.beginFrame();
  press(1, SDL_CONTROLLER_BUTTON_START);
  input.beginFrame();
  sdl.cancelAll();
  EXPECT_TRUE(input.getPadButtonUp(PadButton::Start));
  // The release that SDL sends on coming back is no second release, and the next press counts.
  lift(1, SDL_CONTROLLER_BUTTON_START);
  input.beginFrame();
  press(1, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(input.getPadButtonDown(PadButton::Start));
}

// A pad SDL itself believes in: a virtual game controller plugged in and out while buttons are
// held, through SDL's real event queue (the dummy video driver needs no display).
TEST(SdlGamepadsDevice, AVirtualPadPluggedInAndOutMidPressLeavesNothingHeld) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    GTEST_SKIP() << "no game-controller subsystem: " << SDL_GetError();
  Input input;
  SdlGamepads pads(input);
  auto pump = [&] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.handle(e);
  };
  pump();
  int device =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  input.beginFrame();
  pump();
  ASSERT_EQ(pads.connectedCount(), 1);

  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  input.beginFrame();
  pump();
  EXPECT_TRUE(input.getPadButtonDown(PadButton::A));

  SDL_JoystickDetachVirtual(device);
  input.beginFrame();
  pump();
  EXPECT_EQ(pads.connectedCount(), 0);
  EXPECT_TRUE(input.getPadButtonUp(PadButton::A));
  input.beginFrame();
  EXPECT_FALSE(input.getPadButton(PadButton::A));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace qm
