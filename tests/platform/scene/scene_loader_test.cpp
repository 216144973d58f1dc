/*
 * Loads scene files through the engine's scene manager and checks both what comes out and how bad
 * input is refused. The good cases read fixtures or files written to a temporary folder, then look
 * objects up in the world and compare references by address. Most bad cases are rows of a table
 * run through one test: each text is written to disk, loaded, and must end in a SceneError that
 * holds the file, a JSON pointer and the reason. loadNow builds the scene within the call, so
 * objects can be looked up straight after it.
 */
#include "platform/scene/scene_loader.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/scene_dump.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "support/recorder.h"
#include "support/temp_folder.h"

namespace qm::test {
namespace {

using ::testing::HasSubstr;

std::string fixture(const std::string& name) {
  return std::string(QM_TEST_FIXTURES) + "/scenes/" + name;
}

using SceneLoading = EngineTest;

TEST_F(SceneLoading, BuildsObjectsTransformsFieldsAndReferences) {
  engine().scenes().loadNow(fixture("linked.json"));
  EXPECT_EQ(engine().scenes().activeSceneName(), "linked");
  GameObject* player = world().find("Player");
  GameObject* enemy = world().find("Enemy");
  ASSERT_TRUE(player && enemy);
  auto* recorder = player->getComponent<Recorder>();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->speed, 6.0f);
  EXPECT_EQ(recorder->note, "runner");
  EXPECT_EQ(recorder->hits, 0);  // not in the file: the class default
  EXPECT_EQ(recorder->target.get(), &player->transform().getChild(0)->gameObject());
  EXPECT_EQ(recorder->peer.get(), enemy->getComponent<Recorder>());
  EXPECT_EQ(recorder->numbers, (std::vector<int>{3, 4}));

  // The template is loaded once, stays out of the world, and copies remap inside it.
  GameObject* coin = enemy->getComponent<Recorder>()->target.get();
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->isTemplate());
  EXPECT_EQ(world().find("Coin"), nullptr);
  GameObject& copy = world().instantiate(*coin, {20, 3, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.name(), "Coin(Clone)");
  // A copy that kept the reference as it was would still point at the template's own child, so the
  // address has to be that of the new child.
  EXPECT_EQ(copy.getComponent<Recorder>()->target.get(),
            &copy.transform().getChild(0)->gameObject());
}

TEST_F(SceneLoading, TransformsAndActiveFlagsComeFromTheFile) {
  engine().scenes().loadNow(fixture("probe.json"));
  frames(1);
  GameObject* director = world().find("Director");
  ASSERT_NE(director, nullptr);
  Transform* arm = director->transform().find("Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(director->tag(), "GameController");
  glm::vec3 armPosition = arm->position();
  EXPECT_NEAR(armPosition.x, 1.0f, 1e-5f);
  EXPECT_NEAR(armPosition.y, 3.0f, 1e-5f);
  EXPECT_NEAR(arm->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_EQ(world().find("Sleeper"), nullptr);  // inactive
}

// One row of the table. The label becomes part of the file's name and of the test's name, so it
// has to be unique and hold letters, digits and underscores only. Pointer and message are looked
// for as parts of the error text.
struct BadScene {
  const char* label;
  const char* json;
  const char* pointer;
  const char* message;
};

class BadSceneData : public EngineTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneData, StopsTheLoadWithOneMessageNamingFileAndPointer) {
  const BadScene& c = GetParam();
  const TempFolder dir("scene-loader");
  std::string file = (dir / ("bad_" + std::string(c.label) + ".json")).string();
  // The stream is a temporary, destroyed at the end of the statement; that flushes and closes the
  // file before the load reads it.
  std::ofstream(file) << c.json;
  try {
    engine().scenes().loadNow(file);
    // FAIL records the failure and returns from the test. An exception other than SceneError is
    // not caught below, and GoogleTest reports it as a failure too.
    FAIL() << "loaded a bad scene";
  } catch (const SceneError& e) {
    std::string what = e.what();
    EXPECT_THAT(what, HasSubstr(file + ": "));
    EXPECT_THAT(what, HasSubstr(c.pointer));
    EXPECT_THAT(what, HasSubstr(c.message));
  }
  // Nothing of the bad scene goes live.
  frames(1);
  // The frame gives anything still queued the chance to show. In missing_component the file also
  // holds a sound object B, and that must not appear either.
  EXPECT_EQ(world().objectCount(), 0u);
}

// Pointers count from zero, so the string in "numbers": [1, "x"] is at /numbers/1. Numbers fail at
// two stages: 1e999 is beyond a double and stops the JSON parser, while 1e39 and -4e38 parse but
// exceed the largest float, about 3.4e38. A run state field is refused even with null as its
// value. Missing references are told apart: B in missing_component exists but lacks the Recorder
// that peer asks for.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, BadSceneData,
    ::testing::Values(
        BadScene{"malformed", R"({"objects": [ {"name": "A",, } ]})", "", "malformed JSON"},
        BadScene{"number_overflow", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
                 "", "malformed JSON: number overflow parsing '1e999'"},
        BadScene{"no_objects", R"({"things": []})", "/things", "unknown key"},
        BadScene{"unknown_type",
                 R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "/objects/0/components/0/type", "unknown component type \"Nope\""},
        BadScene{"unknown_field",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "sped": 1}]}]})",
                 "/objects/0/components/0/sped", "unknown field \"sped\" of Recorder"},
        BadScene{
            "wrong_type",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": "fast"}]}]})",
            "/objects/0/components/0/speed", "expected a number"},
        BadScene{
            "wrong_element",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "numbers": [1, "x"]}]}]})",
            "/objects/0/components/0/numbers/1", "expected an integer"},
        BadScene{
            "run_state",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "calls": 3}]}]})",
            "/objects/0/components/0/calls",
            "field \"calls\" of Recorder is run state and cannot be set in a scene file"},
        BadScene{
            "run_state_in_a_child",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "calls": null}]}]}]})",
            "/objects/0/children/0/components/0/calls", "is run state"},
        BadScene{"missing_required",
                 R"({"objects": [{"name": "A", "components": [{"type": "NeedsTarget"}]}]})",
                 "/objects/0/components/0", "missing required field \"target\" of NeedsTarget"},
        BadScene{
            "missing_object",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": "A/Nope"}]}]})",
            "/objects/0/components/0/target", "no object at \"A/Nope\""},
        BadScene{
            "missing_template",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": {"template": "Ghost"}}]}]})",
            "/objects/0/components/0/target", "no template named \"Ghost\""},
        BadScene{
            "missing_component",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "B"}]}, {"name": "B"}]})",
            "/objects/0/components/0/peer", "\"B\" has no Recorder"},
        BadScene{"no_name", R"({"objects": [{"children": []}]})", "/objects/0",
                 "missing required key \"name\""},
        BadScene{"bad_vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                 "/objects/0/position", "expected an array of 3 numbers"},
        BadScene{"real_too_big", R"({"objects": [{"name": "A", "scale": [1, 1e39, 1]}]})",
                 "/objects/0/scale", "number out of range for a 32-bit real"},
        BadScene{
            "field_too_big",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": -4e38}]}]})",
            "/objects/0/components/0/speed", "number out of range for a 32-bit real"},
        BadScene{
            "missing_asset",
            R"({"objects": [{"name": "A", "components": [{"type": "Renderer", "material": "Nowhere"}]}]})",
            "/objects/0/components/0/material", "no material named \"Nowhere\""},
        BadScene{"deep_child",
                 R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
                 "/objects/0/children/0/colour", "unknown key \"colour\""}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.label); });

TEST_F(SceneLoading, RunStateIsDumpedAndCopiedThoughNoFileMaySetIt) {
  GameObject& object = world().createObject("A");
  object.addComponent<Recorder>().calls = 7;
  GameObject& copy = world().instantiate(object, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.getComponent<Recorder>()->calls, 7);
  Json dump = dumpEngine(engine());
  // Counts the Recorders found, since the check inside the loop would pass unnoticed if the dump
  // held none: one for the original, one for the copy.
  int seen = 0;
  for (const Json& entry : dump["objects"])
    for (const Json& component : entry["components"])
      if (component["type"] == "Recorder") {
        EXPECT_EQ(component["fields"]["calls"], 7) << entry["name"];
        ++seen;
      }
  EXPECT_EQ(seen, 2);
}

// Fields may name an object's transform as they name any of its components.
class FollowsTransform : public Behaviour {
  QM_CLASS(FollowsTransform)
 public:
  Ref<Transform> target;
  // Ties the JSON key "target" to the member. The member is a Ref to a Transform, so a path in the
  // file resolves to the object's transform instead of the object.
  static void describe(ClassBuilder<FollowsTransform>& c) {
    c.field("target", &FollowsTransform::target);
  }
};

TEST_F(SceneLoading, TransformFieldsBindAndCopiesRemapThem) {
  // Has to come before the load: the file names the type as text, and a name the registry does not
  // know is refused as an unknown component type.
  TypeRegistry::instance().add<FollowsTransform>();
  const TempFolder dir("scene-loader");
  std::string file = (dir / "transform_field.json").string();
  std::ofstream(file)
      << R"({"objects": [{"name": "Cam", "components": [{"type": "FollowsTransform", "target": "Cam/Eye"}],
                             "children": [{"name": "Eye"}]}]})";
  engine().scenes().loadNow(file);
  GameObject* cam = world().find("Cam");
  ASSERT_NE(cam, nullptr);
  Transform* eye = cam->transform().find("Eye");
  EXPECT_EQ(cam->getComponent<FollowsTransform>()->target.get(), eye);
  GameObject& copy = world().instantiate(*cam);
  EXPECT_EQ(copy.getComponent<FollowsTransform>()->target.get(), copy.transform().find("Eye"));
}

TEST_F(SceneLoading, MissingSceneIsASceneError) {
  EXPECT_THROW(engine().scenes().loadNow("no_such_scene"), SceneError);
  EXPECT_THROW(engine().scenes().loadNow("/nowhere/at/all.json"), SceneError);
}

TEST_F(SceneLoading, BadTemplateNamesItsOwnFile) {
  const TempFolder folder("scene-loader");
  std::string dir = folder.string();
  std::filesystem::create_directories(dir + "/templates");
  // A template is looked up by name in the templates folder beside the scene file. The bad value
  // sits in this file; scene.json merely refers to it.
  std::ofstream(dir + "/templates/Broken.json") << R"({"name": "Broken", "scale": "big"})";
  std::ofstream(dir + "/scene.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": {"template": "Broken"}}]}]})";
  try {
    engine().scenes().loadNow(dir + "/scene.json");
    FAIL();
  } catch (const SceneError& e) {
    // The pointer starts at the root of the template's file: /scale, not
    // /objects/0/components/0/target, the place in the scene that asked for the template.
    EXPECT_THAT(std::string(e.what()),
                HasSubstr("templates/Broken.json: /scale: expected an array of 3 numbers"));
  }
}

// A chain of `depth` objects, each the only child of the one before; the innermost carries
// `leaf` as its last keys.
std::string nestedScene(int depth, const std::string& leaf) {
  // leaf has to bring its own leading comma. With depth 2 and no leaf the text is {"objects":
  // [{"name": "N", "children": [{"name": "Deepest"}]}]}: both loops run depth - 1 times, the first
  // opening a children array and the second closing it with its object. Each tree level thus costs
  // two levels of JSON nesting, one array and one object.
  std::string text = R"({"objects": [)";
  for (int i = 1; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "Deepest")" + leaf + "}";
  for (int i = 1; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(SceneLoading, DeepTreesLoadUpToTheNestingLimitAndAreRefusedPastIt) {
  const TempFolder dir("scene-loader");
  std::string file = (dir / "nested.json").string();
  // The deepest tree a file may hold, with a component whose field nests one level more.
  std::ofstream(file) << nestedScene(95,
                                     R"(, "components": [{"type": "Recorder", "numbers": [1]}])");
  engine().scenes().loadNow(file);
  GameObject* deepest = world().find("Deepest");
  ASSERT_NE(deepest, nullptr);
  int levels = 1;
  for (Transform* up = deepest->transform().parent(); up; up = up->parent()) ++levels;
  EXPECT_EQ(levels, 95);
  frames(1);

  struct TooDeep {
    const char* label;
    std::string json;
    const char* pointerStart;
  };
  // An array is no valid element of numbers either, yet the message expected is the one about
  // nesting, so the depth is judged before the element's type.
  std::string arrays = std::string(5000, '[') + std::string(5000, ']');
  const TooDeep cases[] = {
      {"children", nestedScene(12000, ""), "/objects/0/children/0/children/0/"},
      {"field value",
       R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "numbers": )" + arrays +
           "}]}]}",
       "/objects/0/components/0/numbers/0/0/"},
  };
  for (const TooDeep& c : cases) {
    SCOPED_TRACE(c.label);
    std::ofstream(file, std::ios::trunc) << c.json;
    try {
      engine().scenes().loadNow(file);
      FAIL() << "loaded a file nested past the limit";
    } catch (const SceneError& e) {
      std::string message = e.what();
      EXPECT_THAT(message, HasSubstr(file + ": " + c.pointerStart));
      EXPECT_THAT(message, HasSubstr("nested deeper than 200 arrays and objects"));
      // One line of bounded length, however deep the file.
      EXPECT_EQ(message.find('\n'), std::string::npos);
      // Each tree level adds /children/0, 11 characters, so a pointer to the innermost of 12000
      // objects would run to about 132000. The bound holds only if the message does not follow the
      // file all the way down.
      EXPECT_LT(message.size(), 2000u);
    }
  }
}

}  // namespace
}  // namespace qm::test
