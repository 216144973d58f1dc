/*
 * Pins down when behaviour callbacks run, by comparing the journal of Recorder behaviours with an
 * exact list. Enabling and disabling call back at once, while start, update and lateUpdate wait
 * for a frame, and removal waits for that frame's end. Each takeJournal also empties the journal,
 * so the next expectation covers just what happened since.
 */
#include <gmock/gmock.h>

#include "support/recorder.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lifecycle = EngineTest;

TEST_F(Lifecycle, EnableAtOnceThenStartBeforeFirstUpdateThenLateUpdate) {
  GameObject& a = world().createObject("A");
  a.addComponent<Recorder>();
  // Read before any frame has run, so onEnable must come from addComponent itself.
  EXPECT_THAT(takeJournal(), ElementsAre("A:onEnable"));

  frames(1);
  EXPECT_THAT(takeJournal(), ElementsAre("A:start", "A:update", "A:lateUpdate"));
  frames(1);
  EXPECT_THAT(takeJournal(), ElementsAre("A:update", "A:lateUpdate"));
}

TEST_F(Lifecycle, UpdatesRunInCreationOrder) {
  for (const char* name : {"First", "Second", "Third"})
    world().createObject(name).addComponent<Recorder>();
  frames(1);
  // Drops the onEnable and start lines of the first frame, leaving one plain frame to compare. All
  // updates come before the first lateUpdate.
  takeJournal();
  frames(1);
  EXPECT_THAT(takeJournal(),
              ElementsAre("First:update", "Second:update", "Third:update", "First:lateUpdate",
                          "Second:lateUpdate", "Third:lateUpdate"));
}

// A behaviour that makes another object during its update.
class Spawner : public Behaviour {
  QM_CLASS(Spawner)
 public:
  void update() override {
    // update runs each frame; the flag keeps it to one child, so the second frame's journal holds
    // no further onEnable.
    if (!spawned) world().createObject("Child").addComponent<Recorder>();
    spawned = true;
  }
  World& world() { return Engine::current().world(); }
  bool spawned = false;
};

TEST_F(Lifecycle, ObjectMadeDuringUpdateEnablesAtOnceAndStartsNextFrame) {
  world().createObject("Maker").addComponent<Spawner>();
  frames(1);
  // Spawner writes nothing to the journal, so these are the child's lines alone. Made in the
  // middle of the update phase, it gets neither update nor lateUpdate in that frame.
  EXPECT_THAT(takeJournal(), ElementsAre("Child:onEnable"));
  frames(1);
  EXPECT_THAT(takeJournal(), ElementsAre("Child:start", "Child:update", "Child:lateUpdate"));
}

TEST_F(Lifecycle, DisabledBehaviourStartsOnlyOnceEnabled) {
  GameObject& a = world().createObject("A");
  auto& recorder = a.addComponent<Recorder>();
  recorder.setEnabled(false);
  frames(2);
  // The behaviour is enabled on being added and disabled by the call after it; the two frames add
  // no line, and start stays owed until it is enabled again.
  EXPECT_THAT(takeJournal(), ElementsAre("A:onEnable", "A:onDisable"));
  EXPECT_FALSE(recorder.hasStarted());

  recorder.setEnabled(true);
  frames(1);
  EXPECT_THAT(takeJournal(), ElementsAre("A:onEnable", "A:start", "A:update", "A:lateUpdate"));
  recorder.setEnabled(true);  // no change, no call
  EXPECT_THAT(takeJournal(), IsEmpty());
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeSubtreeAndBack) {
  GameObject& parent = world().createObject("Parent");
  GameObject& child = world().createDetached("Child", &parent.transform());
  child.addComponent<Recorder>();
  parent.addComponent<Recorder>();
  world().attach(child);
  frames(1);
  takeJournal();

  parent.setActive(false);
  // The parent comes first although the child's Recorder was added before the parent's.
  EXPECT_THAT(takeJournal(), ElementsAre("Parent:onDisable", "Child:onDisable"));
  EXPECT_FALSE(child.activeInHierarchy());
  // activeSelf is the object's own flag, which the parent's switch leaves alone; activeInHierarchy
  // also takes the ancestors into account.
  EXPECT_TRUE(child.activeSelf());
  frames(1);
  EXPECT_THAT(takeJournal(), IsEmpty());

  // An inactive child stays off when its parent comes back.
  child.setActive(false);
  parent.setActive(true);
  EXPECT_THAT(takeJournal(), ElementsAre("Parent:onEnable"));
  child.setActive(true);
  frames(1);
  // No start here: both behaviours had theirs in the first frame, and being enabled again does not
  // repeat it.
  EXPECT_THAT(takeJournal(), ElementsAre("Child:onEnable", "Parent:update", "Child:update",
                                         "Parent:lateUpdate", "Child:lateUpdate"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtFrameEndWithOnDisable) {
  GameObject& a = world().createObject("A");
  a.addComponent<Recorder>();
  frames(1);
  takeJournal();
  Ref<GameObject> handle(a);
  world().destroy(a);
  EXPECT_TRUE(handle);  // still there until the frame ends
  frames(1);
  // The object asked to go still takes part in the whole frame, and its onDisable follows the last
  // lateUpdate.
  EXPECT_THAT(takeJournal(), ElementsAre("A:update", "A:lateUpdate", "A:onDisable"));
  EXPECT_FALSE(handle);
  EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneBehaviourLeavesItsObjectAndTheOthersRunning) {
  GameObject& a = world().createObject("A");
  auto& doomed = a.addComponent<Recorder>();
  auto& kept = a.addComponent<Recorder>();
  kept.note = "kept";
  frames(1);
  takeJournal();
  Ref<Recorder> handle(&doomed);
  world().destroy(doomed);
  frames(1);
  // Both Recorders log under their object's name, so the doubled lines are one from each; the
  // single onDisable belongs to the removed one.
  EXPECT_THAT(takeJournal(),
              ElementsAre("A:update", "A:update", "A:lateUpdate", "A:lateUpdate", "A:onDisable"));
  EXPECT_FALSE(handle);
  EXPECT_EQ(a.getComponent<Recorder>(), &kept);
  // A behaviour made after the removal (it may well reuse the freed memory) runs once a frame,
  // and the removed one never again.
  world().createObject("B").addComponent<Recorder>();
  frames(2);
  // One A:update per frame is the kept Recorder. B's onEnable comes from addComponent, before the
  // first of the two frames.
  EXPECT_THAT(takeJournal(),
              ElementsAre("B:onEnable", "B:start", "A:update", "B:update", "A:lateUpdate",
                          "B:lateUpdate", "A:update", "B:update", "A:lateUpdate", "B:lateUpdate"));
}

TEST_F(Lifecycle, MessagesReachEveryAnsweringBehaviourAndAreIgnoredOtherwise) {
  GameObject& a = world().createObject("A");
  auto& first = a.addComponent<Recorder>();
  auto& second = a.addComponent<Recorder>();
  // The return value counts the behaviours that answered: two for Hit, none for an unknown name.
  EXPECT_EQ(a.sendMessage("Hit"), 2);
  EXPECT_EQ(first.hits, 1);
  EXPECT_EQ(second.hits, 1);
  EXPECT_EQ(a.sendMessage("NobodyHasThis"), 0);
  EXPECT_EQ(a.sendMessage("Add", 2.0f), 2);
  EXPECT_FLOAT_EQ(first.speed, 3.5f);

  a.setActive(false);
  // An inactive object answers nothing, even to a message its behaviours know.
  EXPECT_EQ(a.sendMessage("Hit"), 0);
  EXPECT_EQ(first.hits, 1);
}

TEST_F(Lifecycle, FindByNameAndTagSeeOnlyActiveObjects) {
  GameObject& player = world().createObject("Player");
  player.setTag("Player");
  EXPECT_EQ(world().find("Player"), &player);
  EXPECT_EQ(world().findWithTag("Player"), &player);
  EXPECT_EQ(world().find("Play"), nullptr);  // exact names only
  // Deactivating hides the object from both lookups, though it is still in the world.
  player.setActive(false);
  EXPECT_EQ(world().find("Player"), nullptr);
  EXPECT_EQ(world().findWithTag("Player"), nullptr);
}

}  // namespace
}  // namespace qm::test
