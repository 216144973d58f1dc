/*
 * Runs a UVScrolling component inside a real engine and compares texture offsets after a counted
 * number of frames. Each test builds an object with a renderer and a scroller, steps the engine,
 * then reads both the scroller's own offset and the one on the material. Between steps the tests
 * flip the director's freeze flag or disable a component, to show when the offset advances and
 * when the material follows it.
 */
#include "presentation/uv_scrolling.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "run/game_controller.h"

namespace qm {
namespace {

// 64 frames make exactly one second, so the tests can use EXPECT_EQ on floats without a tolerance.
constexpr double kFrame = 1.0 / 64;  // exact in binary, so offsets compare exactly

class Scrolling : public ::testing::Test {
 protected:
  Material& sharedMaterial(const std::string& name) {
    return static_cast<Material&>(engine_.assets().add(std::make_unique<Material>(name)));
  }
  // A null `look` leaves the renderer without a shared material, for tests that mainly follow the
  // offset. The rate stays at its default, which the expectations below take as (1, 0) per second.
  UVScrolling& scroller(const std::string& name, Material* look) {
    GameObject& object = engine_.world().createObject(name);
    object.addComponent<Renderer>().setSharedMaterial(look);
    return object.addComponent<UVScrolling>();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_.frame(kFrame);
  }
  Engine engine_{EngineConfig{}};
};

TEST_F(Scrolling, AdvancesByTheRateTimesGameTimeOnTheRenderersOwnCopy) {
  Material& look = sharedMaterial("sky");
  UVScrolling& sky = scroller("worldBackground", &look);
  sky.uvAnimationRate = {1, 0.5f};
  frames(128);  // 2 s
  Renderer& renderer = *sky.getComponent<Renderer>();
  EXPECT_EQ(renderer.material().mainTextureOffset(), glm::vec2(2, 1));
  EXPECT_EQ(look.mainTextureOffset(), glm::vec2(0, 0));  // the asset is left alone
  // Never wrapped back into 0..1.
  EXPECT_EQ(sky.offset(), glm::vec2(2, 1));
}

TEST_F(Scrolling, ASharedMaterialScrollsEveryRendererThatUsesIt) {
  Material& ground = sharedMaterial("ground");
  UVScrolling& a = scroller("GroundA", &ground);
  a.bgMaterial = &ground;
  a.textureName = "_DetailTex";
  // GroundB has no scroller of its own; it can only move through the material it shares with
  // GroundA.
  GameObject& other = engine_.world().createObject("GroundB");
  other.addComponent<Renderer>().setSharedMaterial(&ground);
  frames(32);
  // 32 frames are 0.5 s, at one unit per second along x.
  EXPECT_EQ(ground.textureOffset("_DetailTex"), glm::vec2(0.5f, 0));
  EXPECT_EQ(ground.mainTextureOffset(), glm::vec2(0, 0));
  EXPECT_FALSE(a.getComponent<Renderer>()->hasOwnMaterial());
  EXPECT_FALSE(other.getComponent<Renderer>()->hasOwnMaterial());
}

TEST_F(Scrolling, StandsStillWhileGameplayIsFrozenUnlessToldOtherwise) {
  auto& game = engine_.world().createObject("GameController").addComponent<GameController>();
  UVScrolling& held = scroller("worldBackground", nullptr);
  UVScrolling& free = scroller("Clouds", nullptr);
  free.overrideStop = true;
  frames(64);
  game.stopGameplay = true;
  frames(160);  // 2.5 s of world change
  EXPECT_EQ(held.offset(), glm::vec2(1, 0));
  // Never held: 64 + 160 = 224 frames, or 3.5 s.
  EXPECT_EQ(free.offset(), glm::vec2(3.5f, 0));
  game.stopGameplay = false;
  frames(64);
  EXPECT_EQ(held.offset(), glm::vec2(2, 0));  // resumes where it stood, no jump
}

TEST_F(Scrolling, DisabledOrWithoutADirectorItBehavesPlainly) {
  UVScrolling& sky = scroller("worldBackground", nullptr);
  frames(64);  // no run director in this scene: scrolls freely
  EXPECT_EQ(sky.offset(), glm::vec2(1, 0));
  sky.setEnabled(false);
  frames(64);
  sky.setEnabled(true);
  frames(64);
  // Three seconds passed, but the one spent disabled adds nothing and is not caught up.
  EXPECT_EQ(sky.offset(), glm::vec2(2, 0));
  // A disabled renderer gives it nothing to move, but the offset still advances.
  sky.getComponent<Renderer>()->setEnabled(false);
  frames(64);
  EXPECT_EQ(sky.offset(), glm::vec2(3, 0));
  // Still the value from before the renderer was disabled, one second behind the scroller's
  // offset.
  EXPECT_EQ(sky.getComponent<Renderer>()->material().mainTextureOffset(), glm::vec2(2, 0));
}

}  // namespace
}  // namespace qm
