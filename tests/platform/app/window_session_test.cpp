#include "platform/app/window_session.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "support/environment_guard.h"

namespace qm::test {
namespace {

// A window on SDL's offscreen driver, fed events as the desktop or the phone would send them.
class WindowSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.size = {640, 360};
    options.offscreen = true;
    std::string error;
    window_ = WindowSession::open(options, error);
    if (!window_) GTEST_SKIP() << "no offscreen window here: " << error;
    engine_ = std::make_unique<Engine>(EngineConfig{});
  }
  void TearDown() override {
    engine_.reset();
    window_.reset();
  }

  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
  }
  void appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  void finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // One frame's input, as the app loop takes it.
  bool pump() {
    engine_->input().beginFrame();
    return window_->pumpEvents(*engine_);
  }
  bool soundHeld() { return engine_->subsystem<AudioSystem>()->backend().paused(); }

  // Declared first, so that it puts the environment back after the window has gone.
  EnvironmentGuard environment_ = windowEnvironmentGuard();
  std::unique_ptr<WindowSession> window_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(WindowSessionTest, SoundHoldsWhileThePlayerIsAwayAndComesBackWithThem) {
  window_->pauseSoundWhileAway(*engine_->subsystem<AudioSystem>());
  const Input& input = engine_->input();
  ASSERT_TRUE(pump());
  finger(SDL_FINGERDOWN, 0.5f, 0.5f);
  ASSERT_TRUE(pump());
  ASSERT_EQ(input.touchCount(), 1);

  // The desktop: the window loses the focus with a finger down, then gets it back.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(pump());
  EXPECT_TRUE(soundHeld());
  EXPECT_FALSE(window_->focus().focused());
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);  // its end will never come
  EXPECT_TRUE(input.getMouseButtonUp(0));
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(pump());
  EXPECT_FALSE(soundHeld());
  EXPECT_EQ(input.touchCount(), 0);

  // The phone: the app goes to the background and comes back to the foreground.
  appEvent(SDL_APP_WILLENTERBACKGROUND);
  ASSERT_TRUE(pump());
  EXPECT_TRUE(soundHeld());
  appEvent(SDL_APP_DIDENTERFOREGROUND);
  ASSERT_TRUE(pump());
  EXPECT_FALSE(soundHeld());

  // A minimised window, or in a browser a hidden tab: the background, with the focus kept.
  windowEvent(SDL_WINDOWEVENT_HIDDEN);
  ASSERT_TRUE(pump());
  EXPECT_TRUE(soundHeld());
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(pump());
  EXPECT_TRUE(soundHeld()) << "still hidden";
  windowEvent(SDL_WINDOWEVENT_SHOWN);
  ASSERT_TRUE(pump());
  EXPECT_FALSE(soundHeld());

  // Closing the window ends the loop.
  appEvent(SDL_QUIT);
  EXPECT_FALSE(pump());
}

TEST_F(WindowSessionTest, TheGameHearsOfTheFocusAndTheBackgroundApartFromEachOther) {
  tellInputAboutAway(window_->focus(), engine_->input());
  const Input& input = engine_->input();
  // The phone goes to the background; the window's focus goes too, and comes back first.
  appEvent(SDL_APP_WILLENTERBACKGROUND);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(pump());
  EXPECT_TRUE(input.appWentAway());
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(pump());
  EXPECT_TRUE(input.appAway()) << "still in the background";
  EXPECT_FALSE(input.appCameBack());
  appEvent(SDL_APP_DIDENTERFOREGROUND);
  ASSERT_TRUE(pump());
  EXPECT_TRUE(input.appCameBack());
  EXPECT_FALSE(input.appAway());
}

TEST_F(WindowSessionTest, TheScreenIsTheDrawableAndEveryCameraFollowsAResize) {
  GameObject& main = engine_->world().createObject("Main Camera");
  Camera& world = main.addComponent<Camera>();
  Camera& ui = engine_->world().createObject("UICamera").addComponent<Camera>();
  ASSERT_TRUE(pump());
  EXPECT_EQ(engine_->screenSize(), window_->drawableSize());
  EXPECT_NEAR(world.aspect(), 640.0f / 360.0f, 1e-5f);

  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 300);
  ASSERT_TRUE(pump());
  EXPECT_EQ(window_->drawableSize(), glm::ivec2(400, 300));
  EXPECT_EQ(engine_->screenSize(), glm::ivec2(400, 300));
  EXPECT_NEAR(world.aspect(), 4.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(ui.aspect(), 4.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(world.worldToScreenPoint(main.transform().position() + glm::vec3(0, 0, 1)).x, 200.0f,
              1e-3f);
}

}  // namespace
}  // namespace qm::test
