// The laser beam's pulse.
#include "run/laser_scaling.h"

#include <gtest/gtest.h>

#include "run/spawned_fixture.h"

namespace qm {
namespace {

class LaserPulse : public test::SpawnedFixture {};

TEST_F(LaserPulse, SwellsToItsFullSizeAndBackEveryTimeTheBeamIsOn) {
  GameObject& beam = world().createObject("laser_gun5");
  beam.transform().setLocalScale({10, 1, 1});
  beam.addComponent<laserScaling>();
  frames(43);  // start, then 0.7 s
  EXPECT_NEAR(beam.transform().localScale().x, 23, 0.05f);
  EXPECT_NEAR(beam.transform().localScale().y, 2, 1e-3f);
  frames(42);  // ping-pong: back to where it began
  EXPECT_NEAR(beam.transform().localScale().x, 10, 1e-2f);

  frames(10);  // switched off mid-swell ...
  beam.setActive(false);
  frames(5);
  beam.setActive(true);  // ... and on again: the pulse starts over from the rest scale
  EXPECT_EQ(beam.transform().localScale(), glm::vec3(10, 1, 1));
  frames(42);
  EXPECT_NEAR(beam.transform().localScale().x, 23, 0.05f);
}

}  // namespace
}  // namespace qm
