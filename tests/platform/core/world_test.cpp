// Removals whose onDisable reshapes the trees being removed, and removals asked of templates.
#include "platform/core/world.h"

#include <gmock/gmock.h>

#include "platform/scene/scene_manager.h"
#include "support/recorder.h"

namespace qm::test {
namespace {

using ::testing::Contains;

// On its way out, moves `mover` under `newParent`.
class Rehomer : public Behaviour {
  QM_CLASS(Rehomer)
 public:
  Ref<GameObject> mover;
  Ref<GameObject> newParent;
  void onDisable() override {
    if (mover && newParent) mover->transform().setParent(&newParent->transform(), true);
  }
};

// On its way out, makes a child of its own object.
class Littering : public Behaviour {
  QM_CLASS(Littering)
 public:
  void onDisable() override {
    World& world = Engine::current().world();
    GameObject& litter = world.createDetached("Litter", &transform());
    litter.addComponent<Recorder>();
    world.attach(litter);
  }
};

using Removal = EngineTest;

TEST_F(Removal, ChildMovedOutUnderASurvivorWhileItsParentGoesLeavesNoTrace) {
  GameObject& survivor = world().createObject("Survivor");
  GameObject& parent = world().createObject("Parent");
  GameObject& child = world().createDetached("Child", &parent.transform());
  child.addComponent<Recorder>();
  world().attach(child);
  auto& rehomer = parent.addComponent<Rehomer>();
  rehomer.mover = &child;
  rehomer.newParent = &survivor;
  Ref<GameObject> childHandle(child);
  frames(1);

  world().destroy(parent);
  frames(1);
  // The child was already on its way out; it goes, and the survivor lets go of it.
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(survivor.transform().childCount(), 0);
  EXPECT_THAT(takeJournal(), Contains("Child:onDisable"));
  // Moving the survivor walks its children: a freed child would be touched here.
  survivor.transform().setLocalPosition({3, 0, 0});
  frames(1);
  EXPECT_EQ(world().objectCount(), 1u);
}

TEST_F(Removal, SurvivorMovedUnderAParentThatGoesGoesWithIt) {
  GameObject& parent = world().createObject("Parent");
  GameObject& survivor = world().createObject("Survivor");
  survivor.addComponent<Recorder>();
  GameObject& bystander = world().createObject("Bystander");
  // The survivor in turn pulls another object under itself as it goes: that one goes too.
  auto& pull = survivor.addComponent<Rehomer>();
  pull.mover = &bystander;
  pull.newParent = &survivor;
  bystander.addComponent<Recorder>();
  auto& rehomer = parent.addComponent<Rehomer>();
  rehomer.mover = &survivor;
  rehomer.newParent = &parent;
  Ref<GameObject> survivorHandle(survivor), bystanderHandle(bystander);
  frames(1);
  takeJournal();

  world().destroy(parent);
  frames(1);
  EXPECT_FALSE(survivorHandle);
  EXPECT_FALSE(bystanderHandle);
  std::vector<std::string> events = takeJournal();
  EXPECT_THAT(events, Contains("Survivor:onDisable"));
  EXPECT_THAT(events, Contains("Bystander:onDisable"));
  EXPECT_EQ(world().objectCount(), 0u);
  frames(1);
}

TEST_F(Removal, ObjectsMadeUnderAGoingObjectDuringItsOnDisableGoToo) {
  GameObject& parent = world().createObject("Parent");
  parent.addComponent<Littering>();
  frames(1);
  world().destroy(parent);
  frames(1);
  EXPECT_EQ(world().objectCount(), 0u);
}

// On its way out, makes a child like itself, which does the same in turn.
class Breeder : public Behaviour {
  QM_CLASS(Breeder)
 public:
  void onDisable() override {
    World& world = Engine::current().world();
    GameObject& offspring = world.createDetached("Offspring", &transform());
    offspring.addComponent<Breeder>();
    world.attach(offspring);
  }
};

TEST_F(Removal, CallbacksThatNeverSettleStillLetTheFrameEnd) {
  LogCapture log;
  world().createObject("Breeder").addComponent<Breeder>();
  frames(1);
  world().destroy(*world().find("Breeder"));
  frames(2);
  EXPECT_TRUE(log.contains(
      "Offspring was still put under removed objects when removals stopped; it stays, on its own"));
  // The last one made is left in the world on its own, not under a freed parent.
  ASSERT_EQ(world().objectCount(), 1u);
  EXPECT_EQ(world().objects()[0]->transform().parent(), nullptr);
}

TEST_F(Removal, DestroyingATemplatesComponentLeavesTheTemplateWhole) {
  engine().scenes().loadNow(std::string(QM_TEST_FIXTURES) + "/scenes/linked.json");
  GameObject* coin = world().find("Enemy")->getComponent<Recorder>()->target.get();
  ASSERT_TRUE(coin && coin->isTemplate());
  ASSERT_NE(coin->getComponent<Recorder>(), nullptr);

  world().destroy(*coin->getComponent<Recorder>());
  frames(1);
  EXPECT_NE(coin->getComponent<Recorder>(), nullptr);
  EXPECT_NE(world().instantiate(*coin).getComponent<Recorder>(), nullptr);
}

}  // namespace
}  // namespace qm::test
