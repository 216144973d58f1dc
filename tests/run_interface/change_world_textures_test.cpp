#include "run_interface/change_world_textures.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"

namespace qm {
namespace {

// Stands in for the in-run interface, which holds the looks the same way.
class ThemedInterface : public Behaviour, public WorldThemes {
  QM_CLASS(ThemedInterface)
 public:
  static void describe(ClassBuilder<ThemedInterface>& c) { WorldThemes::describeThemes(c); }
};

// This order is the shared index: entry i names the material at i in WorldMaterials, the texture
// at i in each look's list, and the prefix lookShown expects at i.
const std::array<const char*, 4> kSlots = {"ground", "sky", "platform", "props"};

class WorldLooks : public ::testing::Test {
 protected:
  WorldLooks() {
    TypeRegistry::instance().add<ThemedInterface>();
    for (const char* slot : kSlots) {
      // Capitalises the slot's first letter, so "ground" gives the material "worldGround".
      materials_.push_back(
          add<Material>(std::string("world") + char(std::toupper(slot[0])) + (slot + 1)));
      for (int look = 1; look <= 4; ++look)
        add<Texture>(slot + std::to_string(look), glm::ivec2(1, 1),
                     std::vector<std::uint8_t>(4, 255));
    }
    GameObject& object = engine_.world().createObject("InGameUI");
    ui_ = &object.addComponent<ThemedInterface>();
    ui_->WorldMaterials.assign(materials_.begin(), materials_.end());
    for (int look = 1; look <= 4; ++look) {
      std::vector<Ref<Texture>>& list = lookList(*ui_, look);
      for (const char* slot : kSlots)
        list.push_back(engine_.assets().find<Texture>(slot + std::to_string(look)));
    }
  }
  template <class A, class... Args>
  A* add(const std::string& name, Args&&... args) {
    return static_cast<A*>(
        &engine_.assets().add(std::make_unique<A>(name, std::forward<Args>(args)...)));
  }
  static std::vector<Ref<Texture>>& lookList(WorldThemes& themes, int look) {
    // Looks count from 1, so look 1 is entry 0; a look outside 1 to 4 would index past the array.
    std::array<std::vector<Ref<Texture>>*, 4> lists = {&themes.World1, &themes.World2,
                                                       &themes.World3, &themes.World4};
    return *lists[look - 1];
  }
  // The look on the four materials: its number when all four agree, else 0.
  int lookShown() const {
    // -1 marks that no material has been read yet, so the first one sets the look the others must
    // match.
    int shown = -1;
    for (std::size_t i = 0; i < materials_.size(); ++i) {
      Texture* texture = materials_[i]->mainTexture();
      if (!texture) return 0;
      std::string name = texture->name();
      if (name.rfind(kSlots[i], 0) != 0) return 0;
      // Reads one digit only: "sky3" gives 3, but a look 10 would read as 0.
      int look = name.back() - '0';
      if (shown != -1 && look != shown) return 0;
      shown = look;
    }
    return shown;
  }

  static EngineConfig seeded() {
    EngineConfig config;
    config.seed = 7;
    return config;
  }

  Engine engine_{seeded()};
  // Borrowed pointers: the asset store takes ownership in add, so they hold only while engine_
  // keeps the assets.
  std::vector<Material*> materials_;
  ThemedInterface* ui_ = nullptr;
};

TEST_F(WorldLooks, FromEachStartTheLooksCycleOneToFourAndWrap) {
  const struct {
    int start;
    std::array<int, 5> looks;  // at the start and after four world changes
  } cases[] = {
      {1, {1, 2, 3, 4, 1}}, {2, {2, 3, 4, 1, 2}}, {3, {3, 4, 1, 2, 3}}, {4, {4, 1, 2, 3, 4}}};
  for (const auto& c : cases) {
    // The count names the look the next change shows, so the first change from 3 shows 3 itself,
    // then 4, 1, 2, 3.
    ui_->setSequence(c.start);
    for (int look : c.looks) {
      ui_->ChangeWorldTextures();
      EXPECT_EQ(lookShown(), look) << "from " << c.start;
    }
  }
}

TEST_F(WorldLooks, AfterLookFourTheCountStandsAtFiveThenWraps) {
  ui_->setSequence(4);
  ui_->ChangeWorldTextures();
  EXPECT_EQ(lookShown(), 4);
  EXPECT_EQ(ui_->sequence(), 5);
  // The wrap happens on use: 5 is taken as look 1, and the count then moves on to 2.
  ui_->ChangeWorldTextures();
  EXPECT_EQ(lookShown(), 1);
  EXPECT_EQ(ui_->sequence(), 2);

  // A count below 1 names no look: the world keeps its look, the count moves on.
  ui_->setSequence(0);
  ui_->ChangeWorldTextures();
  EXPECT_EQ(lookShown(), 1);
  EXPECT_EQ(ui_->sequence(), 1);
}

TEST_F(WorldLooks, ARunStartsInADrawnLookAndEveryLookCanComeFirst) {
  // Five slots let a look from 1 to 4 index directly, leaving slot 0 unused. An even draw gives
  // about 50 of 200 runs per look, so the floor of 20 leaves room for chance.
  std::array<int, 5> firsts{};
  for (int run = 0; run < 200; ++run) {
    ui_->startWithRandomTheme();
    int look = lookShown();
    ASSERT_GE(look, 1);
    ASSERT_LE(look, 4);
    EXPECT_EQ(ui_->sequence(), look + 1);
    ++firsts[look];
  }
  for (int look = 1; look <= 4; ++look) EXPECT_GT(firsts[look], 20) << look;
}

TEST_F(WorldLooks, FromASceneFileTheSharedMaterialChangesEveryObjectThatUsesIt) {
  engine_.scenes().loadNow(std::string(QM_TEST_FIXTURES) + "/scenes/world_themes.json");
  GameObject* ui = engine_.world().find("InGameUI");
  GameObject* ground = engine_.world().find("Ground");
  ASSERT_TRUE(ui && ground);
  ui->getComponent<ThemedInterface>()->setSequence(3);  // run state, never from the file
  EXPECT_EQ(ui->sendMessage("ChangeWorldTextures"), 1);
  EXPECT_EQ(lookShown(), 3);
  GameObject& later = instantiate(*ground);  // a copy made after the change
  for (GameObject* object : {ground, &later}) {
    Renderer* renderer = object->getComponent<Renderer>();
    ASSERT_NE(renderer->drawnMaterial(), nullptr);
    EXPECT_EQ(renderer->drawnMaterial()->mainTexture()->name(), "ground3");
  }
  // The copy was made while look 3 showed, yet it must turn to "ground4" too, which holds only if
  // it draws with the shared material.
  ui->sendMessage("ChangeWorldTextures");
  EXPECT_EQ(later.getComponent<Renderer>()->drawnMaterial()->mainTexture()->name(), "ground4");
}

TEST_F(WorldLooks, ShortListsChangeWhatTheyCanAndSaySoOnce) {
  LogCapture log;
  // Leaves look 2 with just its ground and sky textures, so the second change below reaches those
  // two and the platform keeps look 1.
  ui_->World2.resize(2);
  ui_->setSequence(1);
  ui_->ChangeWorldTextures();
  ui_->ChangeWorldTextures();
  EXPECT_EQ(materials_[1]->mainTexture()->name(), "sky2");
  EXPECT_EQ(materials_[2]->mainTexture()->name(), "platform1") << "left as it was";
  // Shows the short list a second time; the log must still hold a single line.
  ui_->setSequence(2);
  ui_->ChangeWorldTextures();
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{
                "world looks: World2 holds 2 of 4 entries; the rest keep their textures"});
}

}  // namespace
}  // namespace qm
