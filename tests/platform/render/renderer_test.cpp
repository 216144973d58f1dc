/*
 * Checks which material a Renderer draws with, and the box it reports around its quad. The fixture
 * starts an engine on a throwaway folder holding one yellow material, and the tests build objects
 * in that engine's world or load them from a scene file. Setting a shared material points the
 * renderer at the asset, while asking for its material gives it a private copy that it draws with
 * from then on. Since that request itself changes state, the tests check what is drawn before
 * making it.
 */
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/engine/engine.h"
#include "platform/render/render_data_dir.h"
#include "platform/scene/scene_manager.h"

namespace qm::test {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    dir.writeFile("materials/coin.json", R"({"color": [1, 1, 0, 1]})");
    engine = dir.startEngine();
  }
  // Declared before the engine, so it is built first and destroyed last: the data root object
  // outlives the engine reading from it.
  RenderDataDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(RendererTest, OwnMaterialIsMadeOnFirstUseAndLeavesTheSharedOneAlone) {
  Material* shared = engine->assets().find<Material>("coin");
  GameObject& a = engine->world().createObject("A");
  GameObject& b = engine->world().createObject("B");
  Renderer& ra = a.addComponent<Renderer>();
  Renderer& rb = b.addComponent<Renderer>();
  ra.setSharedMaterial(shared);
  rb.setSharedMaterial(shared);

  EXPECT_FALSE(ra.hasOwnMaterial());
  EXPECT_EQ(ra.drawnMaterial(), shared);
  Material& own = ra.material();
  EXPECT_EQ(&ra.material(), &own);  // kept, not made again
  EXPECT_NE(&own, shared);
  EXPECT_EQ(ra.drawnMaterial(), &own);
  EXPECT_EQ(ra.sharedMaterial(), shared);
  own.setColor({0, 0, 1, 1});
  EXPECT_EQ(shared->color(), glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(rb.drawnMaterial()->color(), glm::vec4(1, 1, 0, 1));

  // A change to the shared asset reaches every renderer still using it.
  shared->setMainTextureOffset({0.5f, 0});
  EXPECT_EQ(rb.drawnMaterial()->mainTextureOffset(), glm::vec2(0.5f, 0));
  // The copy was taken before the shared offset changed, so it still holds the old value.
  EXPECT_EQ(own.mainTextureOffset(), glm::vec2(0));

  // A new shared material replaces the copy.
  ra.setSharedMaterial(shared);
  // Setting the very same asset again is enough to drop the copy.
  EXPECT_FALSE(ra.hasOwnMaterial());
  EXPECT_EQ(ra.drawnMaterial(), shared);
}

TEST_F(RendererTest, RendererWithoutAMaterialGetsAPlainWhiteOneOfItsOwn) {
  Renderer& r = engine->world().createObject("Blank").addComponent<Renderer>();
  // Must come before the material() call below, which creates the material.
  EXPECT_EQ(r.drawnMaterial(), nullptr);
  EXPECT_EQ(r.material().color(), glm::vec4(1));
  EXPECT_EQ(r.drawnMaterial(), &r.material());
}

TEST_F(RendererTest, ACopyOfTheObjectGetsItsOwnCopyOfTheOwnMaterial) {
  GameObject& original = engine->world().createObject("Enemy");
  Renderer& r = original.addComponent<Renderer>();
  r.setSharedMaterial(engine->assets().find<Material>("coin"));
  r.material().setMainTextureOffset({0.25f, 0});

  GameObject& copy = engine->world().instantiate(original);
  Renderer& rc = *copy.getComponent<Renderer>();
  EXPECT_EQ(rc.sharedMaterial(), r.sharedMaterial());
  // Stops here on failure, because material() below would make a copy itself and hide that none
  // came with the object.
  ASSERT_TRUE(rc.hasOwnMaterial());
  EXPECT_NE(&rc.material(), &r.material());
  EXPECT_EQ(rc.material().mainTextureOffset(), glm::vec2(0.25f, 0));
  rc.material().setMainTextureOffset({0.5f, 0});
  EXPECT_EQ(r.material().mainTextureOffset(), glm::vec2(0.25f, 0));
}

TEST_F(RendererTest, SceneFilesNameTheSharedMaterialAndSortingOrder) {
  dir.writeFile("scenes/one.json", R"({"objects": [{"name": "Coin", "components": [
      {"type": "Renderer", "material": "coin", "sortingOrder": 3}]}]})");
  engine->scenes().loadNow("one");
  auto* r = engine->world().find("Coin")->getComponent<Renderer>();
  ASSERT_NE(r, nullptr);
  // Compares addresses: the scene and the store must share one instance.
  EXPECT_EQ(r->sharedMaterial(), engine->assets().find<Material>("coin"));
  EXPECT_EQ(r->sortingOrder(), 3);
}

TEST_F(RendererTest, BoundsCoverTheTransformedUnitQuad) {
  GameObject& object = engine->world().createObject("Plank");
  object.transform().setPosition({3, 4, 2});
  object.transform().setLocalScale({2, 1, 1});
  Renderer& r = object.addComponent<Renderer>();
  // Extents are half sizes: a unit quad scaled to 2 by 1 gives 1 and 0.5, with no depth.
  Bounds flat = r.bounds();
  EXPECT_EQ(flat.center, glm::vec3(3, 4, 2));
  EXPECT_NEAR(flat.extents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(flat.extents.y, 0.5f, 1e-5f);
  EXPECT_NEAR(flat.extents.z, 0.0f, 1e-5f);

  object.transform().setLocalEulerAngles({0, 0, 90});
  Bounds turned = r.bounds();
  EXPECT_NEAR(turned.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(turned.extents.y, 1.0f, 1e-5f);

  // A parent that moves or grows carries the box along.
  GameObject& holder = engine->world().createObject("Holder");
  object.transform().setParent(&holder.transform());
  holder.transform().setPosition({10, 0, 0});
  EXPECT_EQ(r.bounds().center, glm::vec3(13, 4, 2));
  holder.transform().setLocalScale({1, 3, 1});
  // The quarter turn laid the 2-unit side along y, so tripling gives 6 units, an extent of 3.
  EXPECT_NEAR(r.bounds().extents.y, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace qm::test
