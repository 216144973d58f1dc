/*
 * Copies objects with instantiate and checks which references the copy remaps, when it goes live
 * and what becomes of handles after removal. Recorder behaviours write "name:event" lines to a
 * journal that takeJournal returns and empties, so a test drains it before the step it wants to
 * observe. Removals wait for the end of a frame, so handles are read after frames(1).
 */
#include <gmock/gmock.h>

#include "support/recorder.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;
using Instantiate = EngineTest;

TEST_F(Instantiate, CopiesTheTreeRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject& outside = world().createObject("Outside");
  GameObject& original = world().createObject("Coin");
  original.setTag("Pickup");
  original.setLayer(5);
  GameObject& sprite = world().createDetached("Sprite", &original.transform());
  sprite.transform().setLocalPosition({0, 1, 0});
  world().attach(sprite);
  auto& root = original.addComponent<Recorder>();
  auto& inner = sprite.addComponent<Recorder>();
  // One reference to an object and one to a behaviour, both inside the tree, must land on the
  // copies; inner.target points outside the tree and must stay on the original object.
  root.target = &sprite;
  root.peer = &inner;
  root.speed = 9.0f;
  root.numbers = {1, 2, 3};
  inner.target = &outside;

  GameObject& copy = world().instantiate(original, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.name(), "Coin(Clone)");
  EXPECT_EQ(copy.tag(), "Pickup");
  EXPECT_EQ(copy.layer(), 5);
  ASSERT_EQ(copy.transform().childCount(), 1);
  GameObject& copiedSprite = copy.transform().getChild(0)->gameObject();
  EXPECT_EQ(copiedSprite.name(), "Sprite");
  // The sprite keeps its local offset: (10, 0, 0) + (0, 1, 0) = (10, 1, 0).
  EXPECT_EQ(copiedSprite.transform().position(), glm::vec3(10, 1, 0));

  auto* copiedRoot = copy.getComponent<Recorder>();
  auto* copiedInner = copiedSprite.getComponent<Recorder>();
  ASSERT_NE(copiedRoot, &root);
  EXPECT_EQ(copiedRoot->target.get(), &copiedSprite);
  EXPECT_EQ(copiedRoot->peer.get(), copiedInner);
  EXPECT_EQ(copiedInner->target.get(), &outside);
  EXPECT_EQ(copiedRoot->speed, 9.0f);
  EXPECT_EQ(copiedRoot->numbers, (std::vector<int>{1, 2, 3}));
}

TEST_F(Instantiate, CopyGoesLiveAtOnceAndStartsInTheNextStartPhase) {
  GameObject& original = world().createObject("Enemy");
  original.addComponent<Recorder>();
  frames(1);
  takeJournal();
  // onEnable runs inside instantiate, before any frame. The original had its start in the earlier
  // frame, so the next one starts the copy alone, then runs both updates before either lateUpdate.
  world().instantiate(original);
  EXPECT_THAT(takeJournal(), ElementsAre("Enemy(Clone):onEnable"));
  frames(1);
  EXPECT_THAT(takeJournal(),
              ElementsAre("Enemy(Clone):start", "Enemy:update", "Enemy(Clone):update",
                          "Enemy:lateUpdate", "Enemy(Clone):lateUpdate"));
}

TEST_F(Instantiate, InactiveOriginalGivesAnInactiveCopy) {
  GameObject& original = world().createObject("Hidden");
  // Switched off before the Recorder is added; on an active object addComponent would already log
  // onEnable.
  original.setActive(false);
  original.addComponent<Recorder>();
  GameObject& copy = world().instantiate(original);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_THAT(takeJournal(), ::testing::IsEmpty());
}

TEST_F(Instantiate, HandlesToARemovedCopyReadEmptyAndSlotsAreReused) {
  GameObject& original = world().createObject("Bullet");
  original.addComponent<Recorder>();
  Ref<GameObject> first(world().instantiate(original));
  Ref<Recorder> firstBehaviour(first->getComponent<Recorder>());
  world().destroy(*first);
  frames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(firstBehaviour);
  EXPECT_EQ(firstBehaviour.get(), nullptr);
  // A new object may take the freed slot; the old handle must not see it.
  Ref<GameObject> second(world().instantiate(original));
  EXPECT_TRUE(second);
  EXPECT_FALSE(first);
  // Handles differ even if both name the same slot.
  EXPECT_NE(first, second);
}

TEST_F(Instantiate, DestroyingAParentRemovesItsChildrenToo) {
  GameObject& parent = world().createObject("Parent");
  GameObject& child = world().createDetached("Child", &parent.transform());
  child.addComponent<Recorder>();
  world().attach(child);
  Ref<GameObject> childHandle(child);
  takeJournal();
  world().destroy(parent);
  world().destroy(child);  // twice over is harmless
  frames(1);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(world().objectCount(), 0u);
  std::vector<std::string> events = takeJournal();
  // The child is removed through its parent and by its own destroy call, yet gets a single
  // onDisable.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Child:onDisable"), 1);
}

}  // namespace
}  // namespace qm::test
