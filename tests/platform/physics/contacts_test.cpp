// Trigger and solid contacts: who gets them, how often, and what shape a collider has.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"
#include "platform/physics/physics_world.h"

namespace qm::test {
namespace {

using Events = std::vector<std::string>;

class ContactsTest : public PhysicsTest {};

TEST_F(ContactsTest, TriggerEntryReachesBothSidesOnceAndAgainOnEachNewEntry) {
  BoxCollider& zone = box("Zapper", {0, 0, 0}, {1, 1}, true);
  BoxCollider& bullet = box("Bullet", {5, 0, 0}, {0.5f, 0.5f});
  bullet.gameObject().addComponent<Rigidbody>();
  EventProbe& zoneEvents = probe(zone);
  EventProbe& bulletEvents = probe(bullet);
  frames();

  bullet.transform().setPosition({0.5f, 0, 0});  // edges overlap by a quarter unit
  frames(3);
  EXPECT_EQ(zoneEvents.take(), Events{"trigger:Bullet"});
  EXPECT_EQ(bulletEvents.take(), Events{"trigger:Zapper"});

  bullet.transform().setPosition({0.76f, 0, 0});  // a hundredth apart
  frames(2);
  bullet.transform().setPosition({0.2f, 0, 0});
  frames(2);
  EXPECT_EQ(zoneEvents.take(), Events{"trigger:Bullet"});
  EXPECT_EQ(bulletEvents.take(), Events{"trigger:Zapper"});
}

struct BodyCase {
  const char* what;
  bool aTrigger, aRigidbody, aController;
  bool bTrigger, bRigidbody;
  const char* expected;  // event that b's probe gets, or "" for none
};

class ContactKinds : public ContactsTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ContactKinds, NeedABodyOnOneSide) {
  const BodyCase& c = GetParam();
  Component* a;
  if (c.aController) {
    CharacterController& controller = this->controller("A", {0, 0, 0});
    controller.setTrigger(c.aTrigger);
    a = &controller;
  } else {
    a = &box("A", {0, 0, 0}, {1, 1}, c.aTrigger);
  }
  if (c.aRigidbody) a->gameObject().addComponent<Rigidbody>();
  BoxCollider& b = box("B", {0.5f, 0, 0}, {1, 1}, c.bTrigger);
  if (c.bRigidbody) b.gameObject().addComponent<Rigidbody>();
  EventProbe& events = probe(b);
  frames(2);
  Events expected;
  if (*c.expected) expected.push_back(c.expected);
  EXPECT_EQ(events.take(), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactKinds,
    ::testing::Values(
        BodyCase{"two triggers, no body", true, false, false, true, false, ""},
        BodyCase{"trigger and a rigidbody", false, true, false, true, false, "trigger:A"},
        BodyCase{"trigger and a controller", false, false, true, true, false, "trigger:A"},
        BodyCase{"two triggers, one a body", true, false, false, true, true, "trigger:A"},
        BodyCase{"two solids, one a rigidbody", false, false, false, false, true, "collision:A"},
        BodyCase{"two solids, no rigidbody", false, false, false, false, false, ""},
        BodyCase{"a controller and a solid", false, false, true, false, false, ""},
        BodyCase{"a controller and a solid rigidbody", false, false, true, false, true,
                 "collision:A"}));

TEST_F(ContactsTest, DisabledCollidersAndInactiveObjectsGetNoContacts) {
  BoxCollider& coin = box("Coin", {0, 0, 0}, {1, 1}, true);
  CharacterController& player = controller("Player", {5, 0, 0});
  EventProbe& coinEvents = probe(coin);
  frames();
  for (bool deactivate : {false, true}) {
    if (deactivate)
      coin.gameObject().setActive(false);
    else
      coin.setEnabled(false);
    player.transform().setPosition({0.5f, 0, 0});
    frames(2);
    EXPECT_TRUE(coinEvents.take().empty());
    // Coming back while overlapping is a new entry.
    if (deactivate)
      coin.gameObject().setActive(true);
    else
      coin.setEnabled(true);
    frames(2);
    EXPECT_EQ(coinEvents.take(), Events{"trigger:Player"});
    player.transform().setPosition({5, 0, 0});
    frames();
  }
}

// Takes what it touches, as the player takes a coin.
class Collector : public Behaviour {
  QM_CLASS(Collector)
 public:
  void onTriggerEnter(Collider& other) override { other.setEnabled(false); }
};

TEST_F(ContactsTest, AHandlerThatSwitchesTheOtherSideOffKeepsItFromItsCall) {
  BoxCollider& coin = box("Coin", {0, 0, 0}, {1, 1}, true);
  CharacterController& player = controller("Player", {0, 0, 0});
  player.gameObject().addComponent<Collector>();
  EventProbe& coinEvents = probe(coin);
  frames(3);
  EXPECT_FALSE(coin.enabled());
  EXPECT_TRUE(coinEvents.take().empty());
}

// A behaviour that spawns, while the frame's updates run, a trigger overlapping a body.
class Spawner : public Behaviour {
  QM_CLASS(Spawner)
 public:
  bool done = false;
  EventProbe* spawned = nullptr;
  void update() override {
    if (done) return;
    done = true;
    GameObject& coin = Engine::current().world().createObject("Coin");
    coin.addComponent<BoxCollider>().setTrigger(true);
    spawned = &coin.addComponent<EventProbe>();
  }
};

TEST_F(ContactsTest, AnObjectMadeThisFrameHearsOfItsContactsAfterItsStart) {
  BoxCollider& body = box("Body", {0, 0, 0}, {1, 1});
  body.gameObject().addComponent<Rigidbody>();
  Spawner& spawner = body.gameObject().addComponent<Spawner>();
  EventProbe& bodyEvents = probe(body);
  frames(3);
  ASSERT_NE(spawner.spawned, nullptr);
  EXPECT_EQ(spawner.spawned->events, (Events{"start", "trigger:Body"}));
  EXPECT_EQ(bodyEvents.take(), Events{"trigger:Coin"});
}

struct FootprintCase {
  const char* what;
  glm::vec3 size;
  glm::vec3 eulerDegrees;
  glm::vec3 scale;
  glm::vec2 probeAt;  // a 0.1-unit rigidbody probe placed here
  bool overlaps;
};

class Footprints : public ContactsTest, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(Footprints, FollowTheWorldTransform) {
  const FootprintCase& c = GetParam();
  BoxCollider& shape = box("Shape", {10, 0, 0}, {1, 1}, true);
  shape.setSize(c.size);
  shape.transform().setEulerAngles(c.eulerDegrees);
  shape.transform().setLocalScale(c.scale);
  BoxCollider& dot = box("Dot", glm::vec3(glm::vec2(10, 0) + c.probeAt, 0), {0.1f, 0.1f});
  dot.gameObject().addComponent<Rigidbody>();
  EventProbe& events = probe(dot);
  frames(2);
  EXPECT_EQ(!events.take().empty(), c.overlaps) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Footprints,
    ::testing::Values(
        FootprintCase{
            "long zapper, unturned, end", {4, 0.5f, 1}, {0, 0, 0}, {1, 1, 1}, {1.8f, 0}, true},
        FootprintCase{"long zapper turned 90 about z: end now above",
                      {4, 0.5f, 1},
                      {0, 0, 90},
                      {1, 1, 1},
                      {1.8f, 0},
                      false},
        FootprintCase{
            "long zapper turned 90 about z", {4, 0.5f, 1}, {0, 0, 90}, {1, 1, 1}, {0, 1.8f}, true},
        FootprintCase{"zapper turned 45 about z: corner region",
                      {4, 0.5f, 1},
                      {0, 0, 45},
                      {1, 1, 1},
                      {1.2f, 1.2f},
                      true},
        FootprintCase{
            "coin unturned, near its edge", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0.45f, 0}, true},
        // Turned about y, a box's shadow takes in its depth: 0.5 (cos 70 + sin 70) = 0.64.
        FootprintCase{"coin turned 70 about y shows its depth",
                      {1, 1, 1},
                      {0, 70, 0},
                      {1, 1, 1},
                      {0.6f, 0},
                      true},
        FootprintCase{
            "coin turned 70 about y, beyond", {1, 1, 1}, {0, 70, 0}, {1, 1, 1}, {0.72f, 0}, false},
        FootprintCase{"coin edge-on is as wide as it is deep",
                      {1, 0.2f, 1},
                      {0, 90, 0},
                      {1, 1, 1},
                      {0.45f, 0},
                      true},
        FootprintCase{"flat plate edge-on still has its middle",
                      {1, 1, 0},
                      {0, 90, 0},
                      {1, 1, 1},
                      {0.0f, 0.3f},
                      true},
        FootprintCase{"scaled box", {1, 1, 1}, {0, 0, 0}, {3, 1, 1}, {1.4f, 0}, true},
        FootprintCase{"mirrored box", {1, 1, 1}, {0, 0, 0}, {-3, 1, 1}, {-1.4f, 0}, true},
        FootprintCase{"magnet-sized coin", {25, 35, 30}, {0, 0, 0}, {1, 1, 1}, {12, 17}, true}));

// The course's zapper pair: a parent stretched along x holding an upright beam and, above it, a
// level one, turned a quarter about z by its own start step. The parent's scale is applied
// before its turn, so both beams keep their lengths and turn with it.
TEST_F(ContactsTest, AZapperPairTurnedAboutZTurnsBothBeams) {
  GameObject& pair = world().createObject("ZapperPair");
  pair.transform().setPosition({10, 0, 0});
  pair.transform().setLocalScale({6, 1, 1});
  auto beam = [&](const char* name, glm::vec3 at, glm::vec3 scale, glm::vec2 size) {
    BoxCollider& b = box(name, {0, 0, 0}, size, true);
    b.transform().setParent(&pair.transform(), false);
    b.transform().setLocalPosition(at);
    b.transform().setLocalScale(scale);
  };
  beam("Zapper1", {0, 0, 0}, {0.1333333f, 3.2f, 1}, {0.3f, 0.83f});     // 0.24 x 2.66 upright
  beam("Zapper2", {0, 2.7f, 0}, {0.5333333f, 0.8f, 1}, {0.83f, 0.3f});  // 2.66 x 0.24 level
  auto dot = [&](const char* name, glm::vec2 at) -> EventProbe& {
    BoxCollider& d = box(name, glm::vec3(at, 0), {0.1f, 0.1f});
    d.gameObject().addComponent<Rigidbody>();
    return probe(d);
  };
  EventProbe& onUpright = dot("A", {10, 1.2f});   // in the upright beam
  EventProbe& rightOfIt = dot("B", {11.2f, 0});   // where the first beam lies once turned
  EventProbe& leftOfIt = dot("C", {7.3f, 1.0f});  // where the second beam stands once turned
  EventProbe& overIt = dot("D", {10.5f, 2.7f});   // in the level beam
  frames(2);
  EXPECT_EQ(onUpright.take(), Events{"trigger:Zapper1"});
  EXPECT_EQ(overIt.take(), Events{"trigger:Zapper2"});
  EXPECT_TRUE(rightOfIt.take().empty());
  EXPECT_TRUE(leftOfIt.take().empty());

  pair.transform().rotate({0, 0, 90}, Space::Self);
  frames(2);
  EXPECT_EQ(rightOfIt.take(), Events{"trigger:Zapper1"});
  EXPECT_EQ(leftOfIt.take(), Events{"trigger:Zapper2"});
  EXPECT_TRUE(onUpright.take().empty());
  EXPECT_TRUE(overIt.take().empty());
  // Away from the beams' new places nothing is met: the old outlines left the tree.
  RaycastHit hit;
  EXPECT_FALSE(
      engine().subsystem<PhysicsWorld>()->raycast(Ray{{10, 5, 0}, {0, -1, 0}}, 3.5f, ~0, hit));
}

TEST_F(ContactsTest, ShapesFollowTheirParents) {
  GameObject& block = world().createObject("Block");
  BoxCollider& trigger = box("CreateNewBlockTrigger", {1, 0, 0}, {1, 1}, true);
  trigger.transform().setParent(&block.transform());
  BoxCollider& body = box("Body", {71, 0, 0}, {1, 1});
  body.gameObject().addComponent<Rigidbody>();
  EventProbe& events = probe(body);
  frames();
  EXPECT_TRUE(events.take().empty());
  block.transform().setPosition({70, 0, 0});
  frames();
  EXPECT_EQ(events.take(), Events{"trigger:CreateNewBlockTrigger"});
}

// A long frame moves a runner far in one step; a thin trigger it passed through on the way (a
// course's start line, the marker that lays the next block) must still be met, but only where
// the controller really travelled.
struct StepCase {
  const char* what;
  std::vector<float> moves;  // x steps of the controller's moves, all in one frame
  bool teleportBack;         // the object is put back where it began after the moves
  const char* expected;      // what the gate's probe gets, or "" for nothing
};

class LongSteps : public ContactsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(LongSteps, MeetTheTriggersTheyCrossed) {
  const StepCase& c = GetParam();
  BoxCollider& gate = box("Gate", {0, 0, 0}, {0.1f, 4}, true);
  CharacterController& runner = controller("Runner", {-1.5f, 0, 0});
  EventProbe& gateEvents = probe(gate);
  EventProbe& runnerEvents = probe(runner);
  frames();
  for (float step : c.moves) runner.move({step, 0, 0});
  if (c.teleportBack) runner.transform().setPosition({-1.5f, 0, 0});
  frames(2);
  Events expected;
  if (*c.expected) expected.push_back(c.expected);
  EXPECT_EQ(gateEvents.take(), expected) << c.what;
  EXPECT_EQ(runnerEvents.take().size(), expected.size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongSteps,
    ::testing::Values(StepCase{"one step across", {3.0f}, false, "trigger:Runner"},
                      StepCase{
                          "two steps across in one frame", {1.5f, 1.5f}, false, "trigger:Runner"},
                      StepCase{"one long step far across", {6.0f}, false, "trigger:Runner"},
                      StepCase{"a long step short of the gate", {0.8f}, false, ""},
                      StepCase{"across, then put back by other code", {3.0f}, true, ""}));

TEST_F(ContactsTest, AJumpOfTheObjectIsNoPathThroughWhatLiesBetween) {
  BoxCollider& gate = box("Gate", {0, 0, 0}, {0.1f, 4}, true);
  CharacterController& runner = controller("Runner", {-1.5f, 0, 0});
  EventProbe& gateEvents = probe(gate);
  frames();
  runner.transform().setPosition({1.5f, 0, 0});
  frames();
  runner.move({0.1f, 0, 0});
  frames();
  EXPECT_EQ(gateEvents.take(), Events{});
}

// A shot is swept over the whole way it went since the last pass, in both kinds of contact; a
// body that is not continuous meets only what it overlaps where the frame left it.
TEST_F(ContactsTest, AContinuousBodyMeetsWhatItsStepPassedThrough) {
  struct Case {
    const char* what;
    bool continuous;
    bool turnedOnAfterTheStep;
    Events expected;
  };
  const Case cases[] = {
      {"continuous", true, false, Events{"collision:Wall", "trigger:Zone"}},
      {"not continuous", false, false, Events{}},
      {"made continuous after the step", false, true, Events{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxCollider& wall = box("Wall", {0, 0, 0}, {0.1f, 4});
    BoxCollider& zone = box("Zone", {1, 0, 0}, {0.1f, 4}, true);
    BoxCollider& shot = box("Shot", {-3, 0, 0}, {0.2f, 0.2f});
    shot.gameObject().addComponent<Rigidbody>().setContinuous(c.continuous);
    EventProbe& events = probe(shot);
    frames();
    shot.transform().setPosition({3, 0, 0});  // past both in one step
    if (c.turnedOnAfterTheStep) shot.gameObject().getComponent<Rigidbody>()->setContinuous(true);
    frames(2);
    Events got = events.take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.expected);
    for (Collider* gone : {&wall, &zone, &shot}) world().destroy(gone->gameObject());
    frames();
  }
}

}  // namespace
}  // namespace qm::test
