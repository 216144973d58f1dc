/*
 * Feeds hand-built SDL events into SdlInput and checks what can then be read from the Input it
 * fills: touches, the primary mouse button, the pointer position and keys. The fixture's helpers
 * each build one event and pass it straight to handle, so no window or event queue is needed.
 * Input::beginFrame marks the frame boundary. Presses, releases and touch phases are judged
 * against the current frame, so each test calls it before sending events.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace qm {
namespace {

// A 640x360-point window drawn at 1280x720 pixels (a 2x high-DPI screen).
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() { sdl.setViewport({640, 360}, {1280, 720}); }

  // SDL gives finger positions as fractions of the window from its top left, so (0.25, 0.25)
  // becomes x = 0.25 * 1280 = 320 and y = (1 - 0.25) * 720 = 540.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    sdl.handle(e);
  }
  // Positions are in window points, not pixels. The default `which` stands for a real mouse;
  // SDL_TOUCH_MOUSEID marks a button event that SDL made from a finger.
  void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    sdl.handle(e);
  }
  void key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    sdl.handle(e);
  }

  // Must stay declared before sdl: members are built in declaration order, and sdl is constructed
  // from this one.
  Input input;
  SdlInput sdl{input};
};

TEST_F(SdlInputTest, FingersBecomeTouchesWithPhasesInPixelsFromTheBottomLeft) {
  input.beginFrame();
  finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.25f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).fingerId, 0);  // small ids, not SDL's
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(320, 540));

  input.beginFrame();
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
  finger(SDL_FINGERDOWN, 5, 0.75f, 0.5f);  // a second finger
  // Moving a quarter of the width gives a delta of 0.25 * 1280 = 320 pixels.
  finger(SDL_FINGERMOTION, 987654321, 0.5f, 0.25f);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(320, 0));
  EXPECT_EQ(input.getTouch(1).fingerId, 1);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Began);

  input.beginFrame();
  finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  input.beginFrame();
  // An ended touch stays listed for the frame it ended in and goes at the next beginFrame. The
  // second finger then moves down to index 0 but keeps its fingerId 1, so index and id are not
  // interchangeable.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).fingerId, 1);
  // The freed small id goes to the next new finger.
  finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f);
  EXPECT_EQ(input.getTouch(1).fingerId, 0);
}

TEST_F(SdlInputTest, ATapIsOnePrimaryPressEvenWithSdlsSynthesisedMouseEvents) {
  // What SDL sends for one tap: the finger, then a mouse button made from it.
  input.beginFrame();
  finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
  mouseButton(SDL_MOUSEBUTTONDOWN, 320, 180, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(640, 360));
  EXPECT_EQ(input.touchCount(), 1);

  input.beginFrame();
  finger(SDL_FINGERUP, 42, 0.5f, 0.5f);
  mouseButton(SDL_MOUSEBUTTONUP, 320, 180, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(input.getMouseButtonUp(0));
  // The release shows while the ended touch is still listed, so the mouse path stays quiet.
  EXPECT_EQ(input.touchCount(), 1);

  // A late synthesised release in the next frame must not release a second time.
  input.beginFrame();
  // By now the ended touch has left the list, so an empty touch list alone cannot be the sign that
  // a mouse event is real.
  mouseButton(SDL_MOUSEBUTTONUP, 320, 180, SDL_TOUCH_MOUSEID);
  EXPECT_FALSE(input.getMouseButtonUp(0));
  EXPECT_FALSE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, OnlyTheFirstFingerDrivesThePrimaryButton) {
  input.beginFrame();
  finger(SDL_FINGERDOWN, 1, 0.2f, 0.5f);
  input.beginFrame();
  finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f);
  EXPECT_FALSE(input.getMouseButtonDown(0));
  finger(SDL_FINGERUP, 2, 0.8f, 0.5f);
  input.beginFrame();
  EXPECT_FALSE(input.getMouseButtonUp(0));
  // The first finger still holds the button after the second has come and gone.
  EXPECT_TRUE(input.getMouseButton(0));
  finger(SDL_FINGERUP, 1, 0.2f, 0.5f);
  EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST_F(SdlInputTest, RealMouseScalesToDrawablePixels) {
  input.beginFrame();
  mouseButton(SDL_MOUSEBUTTONDOWN, 100, 60);
  EXPECT_TRUE(input.getMouseButtonDown(0));
  // The 2x scale gives x = 100 * 2 = 200, and flipping y gives 720 - 60 * 2 = 600.
  EXPECT_EQ(input.mousePosition(), glm::vec2(200, 600));
  EXPECT_EQ(input.touchCount(), 0);
  input.beginFrame();
  mouseButton(SDL_MOUSEBUTTONUP, 110, 60);
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(220, 600));
}

TEST_F(SdlInputTest, KeysIncludingBackAsEscapeAndNoRepeatPresses) {
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_SPACE, Key::Space}, {SDLK_e, Key::E},           {SDLK_t, Key::T},
      {SDLK_p, Key::P},         {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}};
  // Each round ends with a key-up, which matters for Escape: it is listed twice, and the back
  // key's round must start with it released.
  for (auto [code, expected] : cases) {
    input.beginFrame();
    key(SDL_KEYDOWN, code);
    EXPECT_TRUE(input.getKeyDown(expected)) << SDL_GetKeyName(code);
    input.beginFrame();
    // A held key keeps sending key-downs flagged as repeats; these must leave getKey true without
    // counting as a new press.
    key(SDL_KEYDOWN, code, /*repeat=*/true);
    EXPECT_FALSE(input.getKeyDown(expected)) << SDL_GetKeyName(code);
    EXPECT_TRUE(input.getKey(expected));
    key(SDL_KEYUP, code);
    EXPECT_TRUE(input.getKeyUp(expected));
  }
  input.beginFrame();
  key(SDL_KEYDOWN, SDLK_q);
  for (Key k : {Key::Space, Key::E, Key::T, Key::Escape}) EXPECT_FALSE(input.getKeyDown(k));
}

TEST_F(SdlInputTest, LosingTheFocusCancelsHeldFingers) {
  input.beginFrame();
  finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
  input.beginFrame();
  // The touch is canceled where it last was and the primary button is released in the same frame,
  // so nothing stays held while the window is out of focus.
  sdl.cancelAll();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(640, 360));
  EXPECT_TRUE(input.getMouseButtonUp(0));
  // The finger's late release changes nothing.
  input.beginFrame();
  finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.getMouseButtonUp(0));
}

}  // namespace
}  // namespace qm
