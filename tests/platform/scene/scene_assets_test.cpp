/*
 * Checks which assets and templates `referencesIn` finds in the JSON of a scene or template. The
 * test class describes its fields to the type registry, and those descriptions decide whether a
 * value in the JSON is an asset name, a template or plain data. The tests only parse JSON: no
 * texture or material is loaded and no object is made. They cover duplicates, objects no camera
 * can see, and malformed input.
 */
#include "platform/scene/scene_assets.h"

#include <gmock/gmock.h>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace qm::test {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Fields of every kind a scene names assets and templates with, and some that name neither.
class Dresser : public Behaviour {
  QM_CLASS(Dresser)
 public:
  Ref<Material> look;
  std::vector<Ref<Texture>> frames;
  // Plain strings look just like asset names in JSON; only the field's type tells them apart, so
  // "grass" and "sand" must not be reported.
  std::string label;
  std::vector<std::string> labels;
  Ref<GameObject> spawn;
  std::vector<Ref<GameObject>> spawns;

  // The names given here are the keys that the JSON in the tests uses; a name that differs would
  // leave its field unfound.
  static void describe(ClassBuilder<Dresser>& c) {
    c.field("look", &Dresser::look);
    c.field("frames", &Dresser::frames);
    c.field("label", &Dresser::label);
    c.field("labels", &Dresser::labels);
    c.field("spawn", &Dresser::spawn);
    c.field("spawns", &Dresser::spawns);
  }
};

class SceneReferences : public ::testing::Test {
 protected:
  // Must run before `referencesIn`, which can only read components of registered classes. It runs
  // for each test, so the same class may be added repeatedly in one process.
  SceneReferences() { TypeRegistry::instance().add<Dresser>(); }
};

TEST_F(SceneReferences, AssetsComeFromFieldsThatNameThemAndEachIsNamedOnce) {
  const Json scene = Json::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "Dresser", "look": "stone", "frames": ["a", "b", "a"],
                                  "label": "grass", "labels": ["sand"],
                                  "spawn": {"template": "Coin"},
                                  "spawns": [{"template": "Bat"}, {"template": "Coin"}]}],
     "children": [{"name": "B", "components": [
       {"type": "Dresser", "look": "stone", "frames": ["c"], "spawn": "A"},
       {"type": "NoSuchClass", "look": "ghost"}]}]}]})");
  // "stone", "a" and "Coin" occur twice but are reported once. B's spawn "A" is a bare string
  // rather than a template entry, so it adds no template, and "ghost" is skipped because its class
  // isn't registered.
  const FileReferences found = referencesIn(scene);
  EXPECT_THAT(found.assets,
              UnorderedElementsAre(AssetName{"material", "stone"}, AssetName{"texture", "a"},
                                   AssetName{"texture", "b"}, AssetName{"texture", "c"}));
  EXPECT_THAT(found.templates, UnorderedElementsAre("Coin", "Bat"));

  // A template file is one object.
  const FileReferences inTemplate = referencesIn(
      Json::parse(R"({"name": "Bat", "components": [{"type": "Dresser", "look": "wing"}]})"));
  EXPECT_THAT(inTemplate.assets, UnorderedElementsAre(AssetName{"material", "wing"}));
}

TEST_F(SceneReferences, ObjectsParkedOutOfEveryCamerasSightAreLeftOut) {
  // A camera with orthographicSize 2 at (0, 0) sees 4.67 x 2 either side on the widest screen;
  // grown by a view's height (4), objects up to 8.67 across and 6 up count. A second camera far
  // away sees what is placed near it, children by their place in the world.
  const Json scene = Json::parse(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 2}]},
    {"name": "Far", "position": [0, 1000, 0], "children": [
      {"name": "Cam2", "components": [{"type": "Camera", "orthographicSize": 2}]},
      {"name": "Near2", "position": [3, 1, 0],
       "components": [{"type": "Dresser", "look": "ui"}]}]},
    {"name": "Edge", "position": [8.5, -5.5, 0], "components": [{"type": "Dresser", "look": "edge"}]},
    {"name": "Parked", "position": [20, 0, 0],
     "components": [{"type": "Dresser", "look": "store", "spawn": {"template": "Bat"}}],
     "children": [{"name": "Back", "position": [-20, 0, 0],
                   "components": [{"type": "Dresser", "look": "store_back"}]}]},
    {"name": "Above", "position": [0, 30, 0], "components": [{"type": "Dresser", "look": "panel"}]},
    {"name": "Anywhere", "components": [{"type": "Dresser", "look": "controls"}]}]})");
  // Edge at (8.5, -5.5) is just inside 8.67 by 6, while Above at y = 30 is outside. Cam2 and Near2
  // get their place from Far: (0, 1000) and (3, 1001). Anywhere has no position and counts as
  // being at the origin. Back would land at 20 - 20 = 0, in view, yet it's left out along with its
  // parked parent.
  const FileReferences found = referencesIn(scene);
  EXPECT_THAT(found.assets,
              UnorderedElementsAre(AssetName{"material", "ui"}, AssetName{"material", "edge"},
                                   AssetName{"material", "controls"}));
  // Bat is named only by Parked, so leaving out an object drops its templates as well as its
  // assets.
  EXPECT_THAT(found.templates, IsEmpty());

  // Without a camera nothing can be told apart, so everything counts.
  const FileReferences uncamera = referencesIn(Json::parse(
      R"({"objects": [{"name": "Parked", "position": [500, 0, 0],
                       "components": [{"type": "Dresser", "look": "store"}]}]})"));
  EXPECT_THAT(uncamera.assets, UnorderedElementsAre(AssetName{"material", "store"}));
}

TEST_F(SceneReferences, WhatAFileGetsWrongIsSkippedForItsLoadToReport) {
  // Each text is valid JSON, so `parse` succeeds and only the shape is wrong: an array as root, a
  // number for the objects, a single component outside a list, a numeric type, non-string asset
  // names, and a string for the children.
  const char* files[] = {
      R"([1, 2])",
      R"({"objects": 3})",
      R"({"objects": [{"name": "A", "components": {"type": "Dresser"}}]})",
      R"({"objects": [{"name": "A", "components": [{"type": 7, "look": "stone"}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "Dresser", "look": 5,
                                                    "frames": [1, null]}]}]})",
      R"({"objects": [{"name": "A", "children": "B"}]})",
  };
  for (const char* file : files) {
    const FileReferences found = referencesIn(Json::parse(file));
    EXPECT_THAT(found.assets, IsEmpty()) << file;
    EXPECT_THAT(found.templates, IsEmpty()) << file;
  }
}

}  // namespace
}  // namespace qm::test
