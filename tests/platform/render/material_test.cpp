/*
 * Checks how materials and textures are found by name in a data folder, through a running engine's
 * asset store. Tests write JSON or image files into the folder and then ask the store for them: a
 * missing file gives null, while a malformed one throws a FieldError. The last test needs neither
 * folder nor engine and compares a material built in memory with its clone.
 */
#include "platform/render/material.h"

#include <gmock/gmock.h>

#include "platform/assets/asset_store.h"
#include "platform/core/field.h"
#include "platform/engine/engine.h"
#include "platform/render/render_data_dir.h"

namespace qm::test {
namespace {

using ::testing::HasSubstr;

class MaterialFiles : public ::testing::Test {
 protected:
  // The two textures have different sizes and are the ones the material files refer to by name.
  // Tests add material files after the engine has started, so a lookup has to notice files that
  // were not there at startup.
  MaterialFiles() {
    dir.writeTexture("ground", {64, 32});
    dir.writeTexture("dots", {8, 8});
    engine = dir.startEngine();
  }
  AssetStore& assets() { return engine->assets(); }

  // Declared before the engine, so it is destroyed after it: members go in reverse order.
  RenderDataDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(MaterialFiles, ReadEveryKeyAndLeaveTheRestAtDefaults) {
  dir.writeFile("materials/full.json", R"({
    "texture": "ground", "color": [1, 0.5, 0.25, 0.75], "offset": [0.5, 0], "scale": [4, 1],
    "blend": "additive", "textures": {"_Detail": {"texture": "dots", "offset": [0, 0.25]}},
    "floats": {"_Speed": 2.5}, "content": [0, 0.125, 1, 0.75]})");
  dir.writeFile("materials/plain.json", "{}");

  auto* full = assets().find<Material>("full");
  ASSERT_NE(full, nullptr);
  ASSERT_NE(full->mainTexture(), nullptr);
  EXPECT_EQ(full->mainTexture()->name(), "ground");
  EXPECT_EQ(full->mainTexture()->size(), glm::ivec2(64, 32));
  EXPECT_EQ(full->color(), glm::vec4(1, 0.5f, 0.25f, 0.75f));
  EXPECT_EQ(full->mainTextureOffset(), glm::vec2(0.5f, 0));
  // The main texture's offset is also reachable by slot name, and both ways must agree.
  EXPECT_EQ(full->textureOffset("_MainTex"), glm::vec2(0.5f, 0));
  EXPECT_EQ(full->mainTextureScale(), glm::vec2(4, 1));
  EXPECT_EQ(full->blendMode(), BlendMode::Additive);
  EXPECT_EQ(full->texture("_Detail")->name(), "dots");
  EXPECT_EQ(full->textureOffset("_Detail"), glm::vec2(0, 0.25f));
  // The file gives this slot an offset but no scale, so the scale stays at 1 on both axes.
  EXPECT_EQ(full->textureScale("_Detail"), glm::vec2(1));
  EXPECT_FLOAT_EQ(full->getFloat("_Speed"), 2.5f);
  EXPECT_EQ(full->contentRect(), glm::vec4(0, 0.125f, 1, 0.75f));

  auto* plain = assets().find<Material>("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->mainTexture(), nullptr);
  EXPECT_EQ(plain->color(), glm::vec4(1));
  EXPECT_EQ(plain->blendMode(), BlendMode::Alpha);
  // Asking for the offset of a slot the material does not have gives zero, not an error.
  EXPECT_EQ(plain->textureOffset("_Unknown"), glm::vec2(0));
  EXPECT_FALSE(plain->hasFloat("_Speed"));
  EXPECT_EQ(plain->contentRect(), glm::vec4(0, 0, 1, 1));

  EXPECT_EQ(assets().find<Material>("absent"), nullptr);
}

TEST_F(MaterialFiles, BadFileIsOneErrorNamingTheFileAndThePlace) {
  struct Case {
    const char* json;
    const char* where;
  };
  // Each expected text starts with the path to the offending key, nested keys included. The
  // content rectangles fail for different reasons: 0.5 to 0.5 has no height, -0.1 lies below 0,
  // 1.5 lies above 1, and the last has three numbers instead of four.
  const Case cases[] = {
      {R"({"color": [1, 1, 1]})", "/color: expected an array of 4 numbers"},
      {R"({"blend": "multiply"})", "/blend: expected \"alpha\" or \"additive\""},
      {R"({"texture": "nowhere"})", "/texture: no texture named \"nowhere\""},
      {R"({"textures": {"_Detail": {"offset": [1]}}})", "/textures/_Detail/offset"},
      {R"({"floats": {"_Speed": "fast"}})", "/floats/_Speed: expected a number"},
      {R"({"colour": [1, 1, 1, 1]})", "/colour: unknown key"},
      {R"({"content": [0, 0.5, 1, 0.5]})", "/content: expected x0, y0, x1, y1 with"},
      {R"({"content": [-0.1, 0, 1, 1]})", "/content: expected x0, y0, x1, y1 with"},
      {R"({"content": [0, 0, 1, 1.5]})", "/content: expected x0, y0, x1, y1 with"},
      {R"({"content": [0, 0, 1]})", "/content: expected an array of 4 numbers"},
      {R"({"color": )", "parse error"},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Each case gets its own name (bad0, bad1 and so on), so none can meet a file or asset from an
    // earlier one.
    std::string name = "bad" + std::to_string(index++);
    dir.writeFile("materials/" + name + ".json", c.json);
    try {
      assets().find<Material>(name);
      // Reached only if the lookup returned normally. It records a failure without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const FieldError& e) {
      EXPECT_THAT(e.what(), HasSubstr(dir.path("materials/" + name + ".json"))) << c.json;
      EXPECT_THAT(e.what(), HasSubstr(c.where)) << c.json;
    }
  }
}

TEST_F(MaterialFiles, TextureSizeComesFromThePngHeaderAndBadImagesAreErrors) {
  auto* ground = assets().find<Texture>("ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->size(), glm::ivec2(64, 32));
  EXPECT_EQ(ground->path(), dir.path("textures/ground.png"));
  EXPECT_TRUE(ground->pixels().empty());  // headless runs never decode
  EXPECT_EQ(assets().find<Texture>("absent"), nullptr);

  // The name ends in .png but the bytes start like a GIF, so the error has to come from the
  // contents.
  dir.writeFile("textures/fake.png", "GIF89a not a png at all, really");
  try {
    assets().find<Texture>("fake");
    ADD_FAILURE() << "no error for a non-PNG";
  } catch (const FieldError& e) {
    EXPECT_THAT(e.what(), HasSubstr(dir.path("textures/fake.png")));
    EXPECT_THAT(e.what(), HasSubstr("not a PNG"));
  }
}

TEST(Material, CloneCopiesEveryValueAndIsIndependent) {
  // Four texels of four bytes make the 16. The texture is declared before both materials and so
  // outlives them, since they refer to it by pointer.
  Texture texture("t", {2, 2}, std::vector<std::uint8_t>(16, 255));
  Material original("shared");
  original.setMainTexture(&texture);
  original.setMainTextureOffset({0.25f, 0});
  original.setColor({1, 0, 0, 0.5f});
  original.setFloat("_Speed", 3);
  original.setBlendMode(BlendMode::Additive);
  original.setContentRect({0, 0, 1, 0.5f});

  auto copy = original.clone();
  EXPECT_EQ(copy->name(), "shared (Instance)");
  // The clone points at the same texture object; the pixels are not duplicated.
  EXPECT_EQ(copy->mainTexture(), &texture);
  EXPECT_EQ(copy->mainTextureOffset(), glm::vec2(0.25f, 0));
  EXPECT_EQ(copy->color(), glm::vec4(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(copy->getFloat("_Speed"), 3);
  EXPECT_EQ(copy->blendMode(), BlendMode::Additive);
  EXPECT_EQ(copy->contentRect(), glm::vec4(0, 0, 1, 0.5f));

  // Changing the copy must leave the original's values as they were set above.
  copy->setMainTextureOffset({0.75f, 0});
  copy->setColor({0, 1, 0, 1});
  EXPECT_EQ(original.mainTextureOffset(), glm::vec2(0.25f, 0));
  EXPECT_EQ(original.color(), glm::vec4(1, 0, 0, 0.5f));
}

}  // namespace
}  // namespace qm::test
