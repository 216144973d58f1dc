#include "platform/assets/asset_name.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_fixtures.h"
#include "platform/core/field.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/render_data_dir.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "support/frame_steps.h"

namespace qm::test {
namespace {

using ::testing::HasSubstr;

// A data root whose asset folders sit beside files that no scene may reach: a picture, a
// material and a sound just outside them.
class AssetNames : public ::testing::Test {
 protected:
  AssetNames() {
    dir.writeTexture("ground", {8, 8});
    std::filesystem::create_directories(dir.path("textures/ui"));
    std::filesystem::create_directories(dir.path("private"));
    dir.writeTexture("ui/button", {4, 4});
    dir.writeTexture("../private/photo", {16, 16});
    dir.writeTexture("odd..name", {2, 2});
    dir.writeFile("private/notes.json", "{}");
    writeFile(dir.path("private/voice.wav"), wavBytes(0.25));
    engine = dir.startEngine();
  }
  AssetStore& assets() { return engine->assets(); }

  RenderDataDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(AssetNames, NamesThatLeaveTheAssetFoldersAreRefusedForEveryKind) {
  struct Case {
    std::string_view kind;
    std::string name;
  };
  const Case refused[] = {
      {Texture::kAssetKind, "../private/photo"},
      {Texture::kAssetKind, "ui/../../private/photo"},
      {Texture::kAssetKind, dir.path("private/photo")},  // absolute
      {Material::kAssetKind, "../private/notes"},
      {AudioClip::kAssetKind, "../private/voice"},
      {AudioClip::kAssetKind, ".."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    try {
      assets().find(c.kind, c.name);
      ADD_FAILURE() << "found an asset outside the asset folders";
    } catch (const FieldError& e) {
      EXPECT_EQ(std::string(e.what()),
                "asset name \"" + c.name +
                    "\" leaves the asset folders (names are relative, without \"..\")");
    }
  }
  // Subfolders and dots inside a name stay where they belong.
  EXPECT_NE(assets().find<Texture>("ground"), nullptr);
  EXPECT_NE(assets().find<Texture>("ui/button"), nullptr);
  EXPECT_NE(assets().find<Texture>("odd..name"), nullptr);
}

TEST_F(AssetNames, AMaterialOrASceneNamingOneFailsItsLoadNamingTheFileAndPlace) {
  dir.writeFile("materials/sneaky.json",
                R"({"textures": {"_Detail": {"texture": "../private/photo"}}})");
  try {
    assets().find<Material>("sneaky");
    ADD_FAILURE() << "loaded a material that reads a picture outside the asset folders";
  } catch (const FieldError& e) {
    EXPECT_THAT(e.what(), HasSubstr(dir.path("materials/sneaky.json") +
                                    ": /textures/_Detail/texture: asset name \"../private/photo\" "
                                    "leaves the asset folders"));
  }

  dir.writeFile("scenes/sneaky.json", R"({"objects": [{"name": "Sign", "components": [
      {"type": "Renderer", "material": "../private/notes"}]}]})");
  try {
    engine->scenes().loadNow(dir.path("scenes/sneaky.json"));
    ADD_FAILURE() << "loaded a scene that reads a file outside the asset folders";
  } catch (const SceneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("sneaky.json: /objects/0/components/0/material: asset name "
                                    "\"../private/notes\" leaves the asset folders"));
  }
  engine->frame(test::kFrame);  // the part built before the fault is taken out at the frame's end
  EXPECT_EQ(engine->world().objectCount(), 0u);
}

}  // namespace
}  // namespace qm::test
