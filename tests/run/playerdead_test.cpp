// The dead player's fall.
#include "run/playerdead.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "run/spawned_fixture.h"

namespace qm {
namespace {

// Adding the component is what starts the fall, so each test builds only a bare object with a
// renderer and a camera to judge its visibility by, then steps frames and compares positions.
class PlayerFall : public test::SpawnedFixture {
 protected:
  PlayerFall() {
    camera();
    player_ = &world().createObject("Player");
    player_->addComponent<Renderer>();
  }
  glm::vec3 at() const { return player_->transform().position(); }
  GameObject* player_;
};

TEST_F(PlayerFall, StumblesThenFallsThenLeavesTheView) {
  LogCapture log;
  auto& fall = player_->addComponent<Playerdead>();
  int stumble = 0;
  // The cap of 60 frames ends the wait if the line is never logged, and the count check below then
  // fails.
  while (!log.contains("Playerfalling method calling here ") && stumble < 60) {
    frame();
    ++stumble;
  }
  EXPECT_NEAR(stumble, 13, 1);  // 0.2 s
  EXPECT_NEAR(at().x, 1, 1e-4f);
  EXPECT_NEAR(at().y, -2, 1e-4f);

  frames(12);
  EXPECT_NEAR(at().x, 1, 1e-4f);
  EXPECT_NEAR(at().y, -4, 0.05f);  // the second move, 0.2 s straight down

  frames(60);
  EXPECT_TRUE(fall.finished());
  EXPECT_FALSE(player_->getComponent<Renderer>()->isVisible());
  EXPECT_LT(at().y, -5.5f);
  glm::vec3 rest = at();
  frames(60);
  EXPECT_EQ(at(), rest);  // over: nothing keeps moving it
}

TEST_F(PlayerFall, StandsStillWhileTheGameIsPaused) {
  player_->addComponent<Playerdead>();
  // Five frames end inside the first move of about 12, so the pause catches the player in motion
  // and three more frames are enough to show it resuming.
  frames(5);
  glm::vec3 paused = at();
  Time::setTimeScale(0);
  frames(30);
  EXPECT_EQ(at(), paused);
  Time::setTimeScale(1);
  frames(3);
  EXPECT_NE(at(), paused);
}

}  // namespace
}  // namespace qm
