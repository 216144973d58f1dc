#include "platform/app/autoplay_attacher.h"

#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "support/frame_steps.h"

namespace qm {
namespace {

// Stands in for the game's bot: the attacher knows it only by its registered name.
class AttacherProbe : public Behaviour {
  QM_CLASS(AttacherProbe)
 public:
  static void describe(ClassBuilder<AttacherProbe>&) {}
};

int probesOn(const GameObject& object) {
  int count = 0;
  for (const auto& component : object.components())
    if (dynamic_cast<const AttacherProbe*>(component.get())) ++count;
  return count;
}

TEST(AutoplayAttacher, GivesEachNewTaggedObjectOneBotByName) {
  TypeRegistry::instance().add<AttacherProbe>();
  Engine engine(EngineConfig{});
  engine.addSubsystem<AutoplayAttacher>("AttacherProbe", "Player");
  GameObject& other = engine.world().createObject("Other");
  engine.frame(test::kFrame);  // no player yet: nothing happens
  GameObject& first = engine.world().createObject("Player");
  first.setTag("Player");
  engine.frame(test::kFrame);
  engine.frame(test::kFrame);
  EXPECT_EQ(probesOn(first), 1);
  EXPECT_EQ(probesOn(other), 0);

  // The next scene's player gets its own.
  engine.world().destroy(first);
  engine.frame(test::kFrame);
  GameObject& second = engine.world().createObject("Player");
  second.setTag("Player");
  second.addComponent<AttacherProbe>();  // one that came with it is kept, not doubled
  engine.frame(test::kFrame);
  EXPECT_EQ(probesOn(second), 1);
}

TEST(AutoplayAttacher, AnUnknownClassIsOneLogLine) {
  Engine engine(EngineConfig{});
  engine.addSubsystem<AutoplayAttacher>("NoSuchBot", "Player");
  engine.world().createObject("Player").setTag("Player");
  LogCapture log;
  for (int i = 0; i < 3; ++i) engine.frame(test::kFrame);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "Autoplay: no class NoSuchBot to attach");
}

}  // namespace
}  // namespace qm
