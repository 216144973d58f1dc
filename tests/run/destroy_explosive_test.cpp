// Cleanup of short effects after their time.
#include "run/destroy_explosive.h"

#include <gtest/gtest.h>

#include "run/spawned_fixture.h"

namespace qm {
namespace {

class TimedCleanup : public test::SpawnedFixture {};

TEST_F(TimedCleanup, RemovesAnEffectSixTenthsOfASecondAfterItsStartDrawnOrNot) {
  camera();
  Ref<GameObject> near = &thing("Explosion1(Clone)", {0, 0, 0}, false);
  Ref<GameObject> far = &thing("Explosion6(Clone)", {0, 60, 0}, false);
  near->addComponent<DestroyExplosive>();
  far->addComponent<DestroyExplosive>();
  frames(35);  // 0.58 s after the start step
  EXPECT_TRUE(near);
  EXPECT_TRUE(far);
  Time::setTimeScale(0);  // game time: a pause holds it
  frames(30);
  EXPECT_TRUE(near);
  Time::setTimeScale(1);
  frames(3);
  EXPECT_FALSE(near);
  EXPECT_FALSE(far);
}

}  // namespace
}  // namespace qm
