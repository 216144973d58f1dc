#include "presentation/camerafollow.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/frame_steps.h"

namespace qm {
namespace {

TEST(Camerafollow, StandsAtTheTargetsXPlusTheOffsetAtAFixedHeightAndDepth) {
  Engine engine(EngineConfig{});
  GameObject& player = engine.world().createObject("Player");
  GameObject& camera = engine.world().createObject("Main Camera");
  auto& follow = camera.addComponent<Camerafollow>();
  follow.Target = &player;
  follow.Offset = {4, 3, -10};
  for (glm::vec3 target : {glm::vec3(0, 0, 0), glm::vec3(12.5f, 3.2f, 0), glm::vec3(80, -20, 1),
                           glm::vec3(-3, 50, 0)}) {
    player.transform().setPosition(target);
    engine.frame(test::kFrame);
    EXPECT_EQ(camera.transform().position(), glm::vec3(target.x + 4, 3, -10));
  }
  // Disabled, it stays where it was last put.
  follow.setEnabled(false);
  player.transform().setPosition({200, 0, 0});
  engine.frame(test::kFrame);
  EXPECT_EQ(camera.transform().position(), glm::vec3(1, 3, -10));
}

// A behaviour that moves its object in the frame step, to show that the camera reads the
// target's position after every frame step of the frame.
class Mover : public Behaviour {
  QM_CLASS(Mover)
 public:
  void update() override { transform().translate({1, 0, 0}); }
};

TEST(Camerafollow, NeverLagsAFrameBehindTheTarget) {
  Engine engine(EngineConfig{});
  GameObject& camera = engine.world().createObject("Main Camera");
  auto& follow = camera.addComponent<Camerafollow>();  // made before the target moves
  GameObject& player = engine.world().createObject("Player");
  player.addComponent<Mover>();
  follow.Target = &player;
  for (int i = 0; i < 5; ++i) engine.frame(test::kFrame);
  EXPECT_EQ(camera.transform().position().x, player.transform().position().x);
}

}  // namespace
}  // namespace qm
