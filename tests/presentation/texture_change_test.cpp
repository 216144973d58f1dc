/*
 * Checks how a frame counter picks a texture, first by calling stepTextureFrame directly and then
 * through a TextureChange component driven by engine frames. The component adds its speed times
 * game time per frame, so speed 16 at 1/64 s gives the same quarter step as the direct test. All
 * steps are exact in binary, which is why counters are compared for equality.
 */
#include "presentation/texture_change.h"

#include <gtest/gtest.h>

#include "frame_animation_fixture.h"
#include "platform/core/log.h"
#include "presentation/texture_frames.h"

namespace qm::test {
namespace {

class TextureChangeTest : public FrameAnimationTest {
 protected:
  // `counter` presets the component's position, so a test can begin outside the range of frames.
  TextureChange& animator(Material& look, int frameCount, float speed, float counter = 0) {
    GameObject& object = engine_.world().createObject("Flag");
    TextureChange& t = object.addComponent<TextureChange>();
    t.GameObjTextrues = framesOf(frameCount);
    t.GameObjMaterial = &look;
    t.animationSpeed = speed;
    t.textureCount = counter;
    return t;
  }
};

TEST(TextureFrames, ThreeFramesAtAQuarterStepShowEachThreeTimesAndWrapToExactlyZero) {
  Engine engine{EngineConfig{}};
  std::vector<Ref<Texture>> frames;
  // Owns the textures, as no asset store is involved here; `frames` merely refers to them.
  std::vector<std::unique_ptr<Texture>> owned;
  for (int i = 0; i < 3; ++i) {
    owned.push_back(std::make_unique<Texture>("f" + std::to_string(i), glm::ivec2(1, 1),
                                              std::vector<std::uint8_t>(4, 0)));
    frames.push_back(owned.back().get());
  }
  Material look("look");
  float counter = 0;
  std::vector<int> shown;
  std::vector<float> counters;
  for (int i = 0; i < 10; ++i) {
    counters.push_back(counter);
    shown.push_back(stepTextureFrame(frames, look, counter, 0.25f));
    EXPECT_EQ(look.mainTexture(), frames[shown.back()].get());
  }
  // The counter is rounded to the nearest frame, halves to the even one: 0.5 still shows 0, 0.75
  // to 1.25 show 1, and 1.5 already shows 2. At 2.25 it is past the last index, 2, and restarts.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 0}));
  EXPECT_EQ(counters[9], 2.25f) << "past the last frame";
  EXPECT_EQ(counter, 0.25f) << "the overshoot is dropped";

  // Counters that name no frame start over at frame 0 instead.
  for (float bad : {7.0f, -0.6f, -3.0f}) {
    counter = bad;
    EXPECT_EQ(stepTextureFrame(frames, look, counter, 0.25f), 0) << bad;
    EXPECT_EQ(counter, 0.25f);
  }
  counter = 0;
  // With no frames the result is -1.
  EXPECT_EQ(stepTextureFrame({}, look, counter, 0.25f), -1);
}

TEST_F(TextureChangeTest, AdvancesByItsSpeedInGameTime) {
  Material& look = material("flag");
  animator(look, 3, 16);  // 16 frames a second at 64 steps a second: a quarter per step
  EXPECT_EQ(run(look, 10), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 0}));
}

TEST_F(TextureChangeTest, StandsStillWhileTheTimeScaleIsZero) {
  Material& look = material("flag");
  TextureChange& t = animator(look, 3, 16);
  run(look, 4);
  Time::setTimeScale(0);
  // Four steps brought the counter to 1.0, which shows frame 1 for as long as time stands still.
  EXPECT_EQ(run(look, 6), std::vector<int>(6, 1));
  EXPECT_EQ(t.textureCount, 1.0f);
}

TEST_F(TextureChangeTest, ACounterBeyondTheLastFrameShowsFrameZeroFirst) {
  Material& look = material("flag");
  // 5.5 is replaced by 0 and then stepped to 0.25, so both frames show 0.
  animator(look, 3, 16, 5.5f);
  EXPECT_EQ(run(look, 2), (std::vector<int>{0, 0}));
}

TEST_F(TextureChangeTest, WithoutFramesItSaysSoOnceAndLeavesTheMaterialAlone) {
  // Created before the first frame runs, so that it catches the message.
  LogCapture log;
  Material& look = material("flag");
  animator(look, 0, 16);
  EXPECT_EQ(run(look, 3), std::vector<int>(3, -1));
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"TextureChange on \"Flag\": no material or no frames"});
}

}  // namespace
}  // namespace qm::test
