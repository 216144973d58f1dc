// The splash scene as the app starts it: the logo fades in, the menu follows after two seconds
// or at the first touch, Back quits, and the screen stays awake.
#include "front_end/spalsh_screen.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"
#include "support/game_fixture.h"

namespace qm {
namespace {

class Splash : public test::GameFixture {
 protected:
  Splash() : GameFixture(EngineConfig{}) {
    engine_.scenes().loadNow("splash");
    frame();
  }
  const std::string& scene() { return engine_.scenes().activeSceneName(); }
  float logoAlpha() {
    Renderer* logo = engine_.world().find("logo")->getComponent<Renderer>();
    return logo->drawnMaterial()->color().a;
  }
};

TEST_F(Splash, TheLogoFadesInFromTransparentOverASecond) {
  EXPECT_LT(logoAlpha(), 0.5f);
  // With the constructor's frame this makes 63 frames, or 1.05 s: just past the one-second fade
  // and well before the change of scene.
  for (int i = 0; i < 62; ++i) frame();
  EXPECT_FLOAT_EQ(logoAlpha(), 1.0f);
  EXPECT_EQ(scene(), "splash");
}

TEST_F(Splash, WithoutATouchTheMenuLoadsAfterTwoSeconds) {
  // 116 frames in all are about 1.93 s, still on the splash; ten more make 126, or 2.1 s, which is
  // past the limit.
  for (int i = 0; i < 115; ++i) frame();
  EXPECT_EQ(scene(), "splash");
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(scene(), "Mainmenu");
}

TEST_F(Splash, ATouchOrAClickOpensTheMenuAtOnce) {
  for (int i = 0; i < 20; ++i) frame();
  frame([](Input& in) { in.touchBegin(0, {100, 100}); });
  EXPECT_EQ(scene(), "Mainmenu");
}

TEST_F(Splash, AHeldMouseButtonOpensTheMenuToo) {
  frame([](Input& in) { in.mouseDown({100, 100}); });
  EXPECT_EQ(scene(), "Mainmenu");
}

TEST_F(Splash, BackQuitsAndTheScreenStaysAwake) {
  EXPECT_TRUE(engine_.host().keepScreenOn());
  EXPECT_FALSE(engine_.host().quitRequested());
  frame([](Input& in) { in.keyDown(Key::Escape); });
  EXPECT_TRUE(engine_.host().quitRequested());
}

}  // namespace
}  // namespace qm
