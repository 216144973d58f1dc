#include "platform/render/visibility.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace qm::test {
namespace {

using Events = std::vector<std::string>;

// Writes its object's name to one list shared by all, so that the order of the calls shows.
class Announcer : public Behaviour {
  QM_CLASS(Announcer)
 public:
  static inline std::vector<std::string> seen;
  void onBecameVisible() override { seen.push_back(gameObject().name()); }
};

// Headless like every test: visibility comes from camera geometry alone.
class VisibilityTest : public PhysicsTest {
 protected:
  // Unturned at z = -10: sees x in [-8.9, 8.9] and y in [-5, 5] on a 16:9 screen.
  Camera& camera(glm::vec3 position = {0, 0, -10}, int cullingMask = -1) {
    GameObject& object = world().createObject("Main Camera");
    object.transform().setPosition(position);
    Camera& cam = object.addComponent<Camera>();
    cam.setOrthographicSize(5);
    cam.setCullingMask(cullingMask);
    return cam;
  }
  Renderer& sprite(const char* name, glm::vec3 position, int layer = 0) {
    GameObject& object = world().createObject(name);
    object.transform().setPosition(position);
    object.setLayer(layer);
    return object.addComponent<Renderer>();
  }
};

TEST_F(VisibilityTest, CallsOnTransitionsOnly) {
  camera();
  Renderer& coin = sprite("Coin", {20, 0, 0});
  EventProbe& events = probe(coin);
  frames(3);
  EXPECT_TRUE(events.take().empty());  // starts unseen and stays so out of view
  EXPECT_FALSE(coin.isVisible());

  coin.transform().setPosition({9.3f, 0, 0});  // half of the unit quad pokes into the view
  frames(3);
  EXPECT_EQ(events.take(), Events{"visible"});
  EXPECT_TRUE(coin.isVisible());

  coin.transform().setPosition({-30, 0, 0});
  frames(3);
  EXPECT_EQ(events.take(), Events{"invisible"});
  coin.transform().setPosition({0, 0, 0});
  frames();
  EXPECT_EQ(events.take(), Events{"visible"});
}

TEST_F(VisibilityTest, AnObjectThatIsNeverDrawnHearsNothing) {
  camera();
  Renderer& farAway = sprite("Coin", {0, 40, 0});
  Renderer& behind = sprite("Behind", {0, 0, -12});
  Renderer& off = sprite("Off", {0, 0, 0});
  off.setEnabled(false);
  EventProbe& a = probe(farAway);
  EventProbe& b = probe(behind);
  EventProbe& c = probe(off);
  frames(5);
  EXPECT_TRUE(a.take().empty());
  EXPECT_TRUE(b.take().empty());
  EXPECT_TRUE(c.take().empty());
}

TEST_F(VisibilityTest, ACameraOnlySeesTheLayersItRenders) {
  camera({0, 0, -10}, ~(1 << 5));
  Renderer& hud = sprite("Hud", {0, 0, 0}, 5);
  EventProbe& events = probe(hud);
  frames(2);
  EXPECT_TRUE(events.take().empty());
  // A second camera that renders layer 5.
  Camera& ui = camera({0, 0, -10}, 1 << 5);
  frames();
  EXPECT_EQ(events.take(), Events{"visible"});
  ui.setEnabled(false);
  frames();
  EXPECT_EQ(events.take(), Events{"invisible"});
}

TEST_F(VisibilityTest, ASeenRendererSwitchedOffOrDeactivatedBecomesUnseen) {
  camera();
  Renderer& sprite = this->sprite("Enemy", {0, 0, 0});
  EventProbe& events = probe(sprite);
  frames();
  EXPECT_EQ(events.take(), Events{"visible"});
  sprite.setEnabled(false);
  frames();
  EXPECT_EQ(events.take(), Events{"invisible"});
  EXPECT_FALSE(sprite.isVisible());
  sprite.setEnabled(true);
  frames();
  EXPECT_EQ(events.take(), Events{"visible"});
  // A deactivated object's behaviours hear nothing, but it is seen anew when it comes back.
  sprite.gameObject().setActive(false);
  frames();
  EXPECT_TRUE(events.take().empty());
  EXPECT_FALSE(sprite.isVisible());
  sprite.gameObject().setActive(true);
  frames();
  EXPECT_EQ(events.take(), Events{"visible"});
}

TEST_F(VisibilityTest, AnObjectMadeInViewStartsBeforeItIsSeen) {
  camera();
  Renderer& coin = sprite("Coin", {0, 0, 0});
  EventProbe& events = probe(coin);  // both made now, as a spawn would make them
  frames(2);
  EXPECT_EQ(events.events, (Events{"start", "visible"}));
}

TEST_F(VisibilityTest, ScreenPointOfAnObjectGoesThroughTheCameraThatRendersIt) {
  Camera& worldCamera = camera({100, 0, -10}, ~(1 << 5));  // elsewhere, not rendering the UI
  camera({0, 0, -10}, 1 << 5);
  Renderer& button = sprite("PlayBtn", {1, -1, 0}, 5);
  BoxCollider& collider = button.gameObject().addComponent<BoxCollider>();
  collider.setCenter({1, 0, 0});
  auto point = engine().screenPointOf(button.gameObject());
  ASSERT_TRUE(point.has_value());
  // The collider's centre (2, -1) at 108 pixels per unit from the screen's centre.
  EXPECT_NEAR(point->x, 960 + 2 * 108, 1e-2f);
  EXPECT_NEAR(point->y, 540 - 108, 1e-2f);

  GameObject& nowhere = world().createObject("Nowhere");
  nowhere.setLayer(7);
  worldCamera.setCullingMask(0);
  EXPECT_FALSE(engine().screenPointOf(nowhere).has_value());
}

// Answers of renderers that did not move are kept while the view slides; these follow the view
// across edges frame by frame, and change what sliding does not describe.
TEST_F(VisibilityTest, AStillRendererIsSeenTheFrameASlidingViewReachesIt) {
  Camera& cam = camera();
  // The view's right edge is at x = 8.888..; the sprite's left edge at 9.5.
  Renderer& coin = sprite("Coin", {10, 0, 0});
  Renderer& ahead = sprite("Ahead", {30, 0, 0});
  EventProbe& events = probe(coin);
  EventProbe& far = probe(ahead);
  frames(2);
  std::vector<int> seenAt, unseenAt;
  for (int step = 1; step <= 400; ++step) {
    cam.transform().setPosition({step * 0.01f, 0, -10});
    frames();
    for (const std::string& e : events.take()) (e == "visible" ? seenAt : unseenAt).push_back(step);
  }
  // Seen from the step where 0.01 * step + 8.888.. first reaches 9.5, and unseen once the left
  // edge (0.01 * step - 8.888..) passes 10.5: beyond the 400 steps.
  EXPECT_EQ(seenAt, std::vector<int>{62});
  EXPECT_TRUE(unseenAt.empty());
  EXPECT_TRUE(far.take().empty());
  // Back the other way, a step at a time: unseen the first step the edges part again.
  for (int step = 400; step >= 0; --step) {
    cam.transform().setPosition({step * 0.01f, 0, -10});
    frames();
    for (const std::string& e : events.take()) (e == "visible" ? seenAt : unseenAt).push_back(step);
  }
  EXPECT_EQ(unseenAt, std::vector<int>{61});
}

TEST_F(VisibilityTest, WhatSlidingDoesNotDescribeIsLookedAtAgain) {
  Camera& cam = camera();
  Renderer& coin = sprite("Coin", {0, 0, 0}, 3);
  EventProbe& events = probe(coin);
  frames(2);
  ASSERT_EQ(events.take(), Events{"visible"});
  // The camera stands still (nothing drifts) while each of these changes the answer.
  cam.setCullingMask(~(1 << 3));
  frames();
  EXPECT_EQ(events.take(), Events{"invisible"});
  coin.gameObject().setLayer(4);  // no transform change
  frames();
  EXPECT_EQ(events.take(), Events{"visible"});
  cam.transform().setPosition({0, 0, 20});  // past the sprite: it lies behind the camera
  frames();
  EXPECT_EQ(events.take(), Events{"invisible"});
  cam.transform().setPosition({0, 0, -10});
  frames();
  EXPECT_EQ(events.take(), Events{"visible"});
}

TEST_F(VisibilityTest, RenderersComingAndGoingLeaveTheOthersTheirOwnAnswers) {
  Camera& cam = camera();
  Renderer& gone = sprite("Gone", {0, 0, 0});
  Renderer& waiting = sprite("Waiting", {12, 0, 0});
  Renderer& paused = sprite("Paused", {2, 0, 0});
  EventProbe& waitingEvents = probe(waiting);
  EventProbe& pausedEvents = probe(paused);
  frames(2);
  ASSERT_TRUE(gone.isVisible());
  ASSERT_EQ(pausedEvents.take(), Events{"visible"});
  // One goes (its memory free for the next), new ones come on both sides of the view, one is
  // switched off: the list is made again, and every renderer answers for itself.
  destroy(gone.gameObject());
  frames();
  Renderer& outside = sprite("Outside", {-20, 0, 0});
  Renderer& inside = sprite("Inside", {-1, 0, 0});
  EventProbe& outsideEvents = probe(outside);
  EventProbe& insideEvents = probe(inside);
  paused.setEnabled(false);
  frames(2);
  EXPECT_TRUE(outsideEvents.take().empty());
  EXPECT_EQ(insideEvents.take(), Events{"visible"});
  EXPECT_EQ(pausedEvents.take(), Events{"invisible"});
  paused.setEnabled(true);
  frames();
  EXPECT_EQ(pausedEvents.take(), Events{"visible"});
  // The one that waited all along out of view still sees the view reach it.
  EXPECT_TRUE(waitingEvents.take().empty());
  cam.transform().setPosition({3, 0, -10});
  frames();
  EXPECT_EQ(waitingEvents.take(), Events{"visible"});
}

TEST_F(VisibilityTest, RenderersThatGoLiveTogetherAreToldInTheWorldsOrder) {
  camera();
  Announcer::seen.clear();
  Renderer& old = sprite("Old", {1, 0, 0});
  old.gameObject().addComponent<Announcer>();
  old.setEnabled(false);
  frames(2);
  // One made now and one of the oldest switched back on: the old one comes first in the world.
  Renderer& made = sprite("Made", {-1, 0, 0});
  made.gameObject().addComponent<Announcer>();
  old.setEnabled(true);
  frames(2);
  EXPECT_EQ(Announcer::seen, (Events{"Old", "Made"}));
  // Only new ones, and one going at the same time: the new ones in the order they were made.
  Announcer::seen.clear();
  destroy(made.gameObject());
  for (const char* name : {"First", "Second"})
    sprite(name, {0, 1, 0}).gameObject().addComponent<Announcer>();
  frames(2);
  EXPECT_EQ(Announcer::seen, (Events{"First", "Second"}));
}

}  // namespace
}  // namespace qm::test
