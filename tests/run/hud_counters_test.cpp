// The run counters as the run rules raise them: on the interface once it declares them, kept
// aside until then.
#include "run/hud_counters.h"

#include <gtest/gtest.h>

#include "platform/core/class_info.h"
#include "platform/render/material.h"
#include "platform/scene/asset_store.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm {
namespace {

class HudCounters : public test::RunFixture {
 protected:
  // The interface's declared field as JSON, or null when it has no such field.
  static Json declared(const InGameUIController& hud, const char* name) {
    const FieldBase* field = InGameUIController::staticClassInfo().field(name);
    struct NoWriter : ReferenceWriter {
      Json objectReference(const GameObject&) const override { return nullptr; }
    } writer;
    return field ? field->write(hud, writer) : Json();
  }
};

TEST_F(HudCounters, EveryRaiseCountsOnceWithOrWithoutTheInterface) {
  int kills = hud::killCount(), coins = hud::collectedCoins();
  hud::addKill();
  hud::addCollectedCoin();
  EXPECT_EQ(hud::killCount(), kills + 1);
  EXPECT_EQ(hud::collectedCoins(), coins + 1);

  auto& ui = engine_.world().createObject("InGameUI").addComponent<InGameUIController>();
  InGameUIController::Static = &ui;
  kills = hud::killCount();
  coins = hud::collectedCoins();
  hud::addKill();
  hud::addKill();
  hud::addCollectedCoin();
  EXPECT_EQ(hud::killCount(), kills + 2);
  EXPECT_EQ(hud::collectedCoins(), coins + 1);
  // Once the interface declares the counters, they are the ones raised.
  if (Json shown = declared(ui, "killCount"); shown.is_number()) {
    EXPECT_EQ(shown.get<int>(), hud::killCount());
  }
  if (Json shown = declared(ui, "CollectedCoins"); shown.is_number()) {
    EXPECT_EQ(shown.get<int>(), hud::collectedCoins());
  }
}

TEST_F(HudCounters, TheTrailLookIsTheInterfacesMaterial) {
  EXPECT_EQ(hud::coinTrailMaterial(), nullptr);  // no interface
  auto& ui = engine_.world().createObject("InGameUI").addComponent<InGameUIController>();
  InGameUIController::Static = &ui;
  const FieldBase* field = InGameUIController::staticClassInfo().field("trailRender");
  if (!field) {
    EXPECT_EQ(hud::coinTrailMaterial(), nullptr);
    return;
  }
  auto& look = engine_.assets().add(std::make_unique<Material>("coin_trail_test"));
  struct Assets : ReferenceResolver {
    Asset* a;
    GameObject* objectAt(std::string_view) override { return nullptr; }
    GameObject* templateNamed(std::string_view) override { return nullptr; }
    Asset* asset(std::string_view, std::string_view) override { return a; }
  } resolver;
  resolver.a = &look;
  field->read(ui, Json("coin_trail_test"), resolver);
  EXPECT_EQ(hud::coinTrailMaterial(), &look);
}

}  // namespace
}  // namespace qm
