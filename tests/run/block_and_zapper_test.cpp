// The two small behaviours on spawned templates: platform blocks and zapper pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "run/blockparent.h"
#include "run/run_fixture.h"
#include "run/zapperscript.h"

namespace qm {
namespace {

// Each test builds a template, instantiates it and reads the copies one frame later, once their
// scripts have listed the pieces or picked a zapper and a turn.
class SpawnedParts : public test::RunFixture {};

TEST_F(SpawnedParts, ABlockListsItsActivePlatformPiecesInHierarchyOrder) {
  GameObject& block = makeTemplate("platBlock");
  block.addComponent<blockparent>();
  GameObject& low = makeTemplate("platfrom_low", &block);
  makeTemplate("CreateNewBlockTrigger", &block);
  // Only this parent is switched off below, yet the piece under it must drop out of the list as
  // well.
  GameObject& hidden = makeTemplate("platfrom_hidden", &block);
  makeTemplate("platfrom_under_hidden", &hidden);
  hidden.setActive(false);
  // A parent that is not listed itself but holds a piece that is, so the search has to descend
  // past names that do not match.
  GameObject& high = makeTemplate("Raised", &block);
  makeTemplate("platfrom_high", &high);
  (void)low;

  GameObject& copy = engine_.world().instantiate(block, {70, 0, 0}, {1, 0, 0, 0});
  frame();
  std::vector<std::string> names;
  for (const auto& piece : copy.getComponent<blockparent>()->onlyPlatfroms)
    names.push_back(piece->name());
  EXPECT_EQ(names, (std::vector<std::string>{"platBlock(Clone)", "platfrom_low", "platfrom_high"}));
}

TEST_F(SpawnedParts, EachZapperPairShowsOneZapperInOneOfFourTurns) {
  GameObject& pair = makeTemplate("ZapperPair");
  auto& script = pair.addComponent<Zapperscript>();
  script.Zapper1 = &makeTemplate("Zapper1", &pair);
  script.Zapper2 = &makeTemplate("Zapper2", &pair);
  std::vector<GameObject*> copies;
  for (int i = 0; i < 200; ++i)
    copies.push_back(&engine_.world().instantiate(pair, {20, 0, -0.38f}, {1, 0, 0, 0}));
  frame();
  int firstShown = 0;
  std::set<int> turns;
  for (GameObject* copy : copies) {
    auto* z = copy->getComponent<Zapperscript>();
    ASSERT_NE(z->Zapper1.get(), script.Zapper1.get());  // the copy's own zappers
    // The two states must differ: a pair with both zappers on, or with neither, fails here.
    EXPECT_NE(z->Zapper1->activeSelf(), z->Zapper2->activeSelf());
    firstShown += z->Zapper1->activeSelf() ? 1 : 0;
    float angle = copy->transform().eulerAngles().z;
    // Rounds to the nearest quarter, so 270 gives 3; the next check then requires the angle to be
    // that multiple of 90 within 0.001.
    int quarter = static_cast<int>(std::lround(angle / 90.0f)) % 4;
    EXPECT_NEAR(angle, quarter * 90.0f, 1e-3f) << angle;
    turns.insert(quarter);
  }
  EXPECT_EQ(turns, (std::set<int>{0, 1, 2, 3}));
  // An even chance over 200 copies gives about 100 with a deviation near 7, so these bounds lie
  // more than five deviations away.
  EXPECT_GT(firstShown, 60);  // either zapper, with even chances
  EXPECT_LT(firstShown, 140);
}

}  // namespace
}  // namespace qm
