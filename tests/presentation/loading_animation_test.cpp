#include "presentation/loading_animation.h"

#include <gtest/gtest.h>

#include "frame_animation_fixture.h"

namespace qm::test {
namespace {

class LoadingAnimationTest : public FrameAnimationTest {
 protected:
  LoadingAnimation& animator(Material& look, int frameCount) {
    GameObject& object = engine_.world().createObject("Loading");
    LoadingAnimation& a = object.addComponent<LoadingAnimation>();
    a.LoadingAnimationTexture = framesOf(frameCount);
    a.LoadingMaterial = &look;
    return a;
  }
};

TEST_F(LoadingAnimationTest, AdvancesAFixedStepPerFrameAtAnyTimeScale) {
  Material& look = material("loading");
  LoadingAnimation& a = animator(look, 3);
  EXPECT_EQ(a.LoadingAnimationSpeed, 0.1f) << "the default step";
  a.LoadingAnimationSpeed = 0.25f;
  Time::setTimeScale(0);  // a loading screen moves while the game is frozen
  EXPECT_EQ(run(look, 10), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 0}));
  // Faster frames animate faster: the step does not follow the frame time.
  Time::setTimeScale(1);
  for (int i = 0; i < 4; ++i) engine_.frame(kFrame / 4);
  EXPECT_EQ(a.textureCount, 1.25f);
}

}  // namespace
}  // namespace qm::test
