/*
 * Plays animation clips written as JSON into a temporary folder and checks the transforms,
 * colours, log lines and errors that come out. A test names its clips, builds an object that lists
 * them, starts one with play() and then runs frames of a quarter second of game time, so expected
 * values can be worked out from the keys by hand. Clip files must be on disk before they are
 * looked up. The engine and its clock are shared by the helpers of one test, and each test starts
 * with a new folder.
 */
#include "platform/render/animation.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_store.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/animation_system.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/scene_manager.h"
#include "support/temp_folder.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr float kTolerance = 1e-3f;

// An engine whose data root holds the clips each test writes.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    fs::create_directories(root_ / "animations");
    // Keys are [seconds, value] pairs. With no wrapMode the clip plays once, and its length of 1 s
    // comes from its last key.
    writeClip("slide", R"({"curves": [{"property": "position.x", "keys": [[0, 0], [1, 10]]}]})");
    // The scale curve rises and falls within one turn, so a sample at 0.25 s is halfway up, at 2.
    writeClip("spin", R"({"wrapMode": "loop", "curves": [
        {"property": "rotation.z", "keys": [[0, 0], [1, 90]]},
        {"property": "scale.y", "keys": [[0, 1], [0.5, 3], [1, 1]]}]})");
  }

  void writeClip(const std::string& name, const std::string& json) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read straight after.
    std::ofstream(root_ / "animations" / (name + ".json")) << json;
  }
  // Built on first use, so a test that only needs a curve never starts an engine. The time scale
  // is set here once, which frames() relies on. After engine_.reset() another call would build a
  // new engine, not return the old one.
  Engine& engine() {
    if (!engine_) {
      EngineConfig config;
      config.dataRoots = {root_.string()};
      engine_ = std::make_unique<Engine>(std::move(config));
      engine_->clock().timeScale = kQuarterSecondFrames;
    }
    return *engine_;
  }
  // Gives null when there is no file of that name and throws FieldError when the file is
  // malformed.
  AnimationClip* clip(const std::string& name) {
    return engine().assets().find<AnimationClip>(name);
  }
  // An object with an Animation that has `clips` and plays nothing by itself.
  Animation& animated(const char* name, std::initializer_list<const char*> clipNames) {
    GameObject& object = engine().world().createObject(name);
    // The object stays inactive while it is set up, because activation is what starts automatic
    // play. playAutomatically has to be false before setActive(true) below.
    object.setActive(false);
    auto& animation = object.addComponent<Animation>();
    for (const char* clipName : clipNames) animation.clips.push_back(clip(clipName));
    animation.playAutomatically = false;
    object.setActive(true);
    return animation;
  }
  // Frames of a quarter second of game time each: the longest real step a frame may take,
  // played at this time scale.
  static constexpr float kQuarterSecondFrames = 0.25f / Clock::kMaxFrameTime;
  // The first frame after play() shows time 0, so n frames reach (n - 1) * 0.25 s: three frames
  // give 0.5 s.
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine().frame(Clock::kMaxFrameTime);
  }

  test::TempFolder root_{"animation"};  // outlives the engine that reads from it
  std::unique_ptr<Engine> engine_;
};

TEST_F(AnimationTest, CurvesAreLinearBetweenKeysAndHeldOutside) {
  // Two keys at 1.0 s make a jump. Before it the curve climbs from 1 to 3, giving 2 at 0.75 s;
  // after it the curve starts again from 7 and falls to -1, giving 3 at 1.5 s.
  AnimationCurve curve{"", AnimatedProperty::Alpha, {{0.5f, 1}, {1.0f, 3}, {1.0f, 7}, {2.0f, -1}}};
  struct Case {
    float time, value;
  } cases[] = {{0, 1}, {0.5f, 1}, {0.75f, 2}, {1.5f, 3}, {2, -1}, {9, -1}};
  for (const Case& c : cases) EXPECT_NEAR(curve.sample(c.time), c.value, kTolerance) << c.time;
}

TEST_F(AnimationTest, OnceClipRunsOnTheGameClockAndEndsOnItsLastPose) {
  Animation& animation = animated("Panel", {"slide"});
  Transform& t = animation.transform();
  // The clip drives x alone, so 2 and 3 must survive, while the 5 is replaced by the first key's
  // 0.
  t.setLocalPosition({5, 2, 3});
  ASSERT_TRUE(animation.play("slide"));
  frames(1);
  EXPECT_EQ(t.localPosition(), glm::vec3(0, 2, 3)) << "first pose on the first frame";
  frames(2);
  EXPECT_NEAR(t.localPosition().x, 5, kTolerance);
  EXPECT_TRUE(animation.isPlaying("slide"));

  Time::setTimeScale(0);
  frames(4);
  EXPECT_NEAR(t.localPosition().x, 5, kTolerance) << "a time scale of 0 holds it";
  // Puts back the scale that engine() set; without it the frames below would not advance the clip.
  Time::setTimeScale(kQuarterSecondFrames);

  frames(3);  // 1.25 s into a 1 s clip
  // Past the end the last key holds: x is 10, not the 12.5 that the slope would reach at 1.25 s.
  EXPECT_EQ(t.localPosition(), glm::vec3(10, 2, 3));
  EXPECT_FALSE(animation.isPlaying());
  t.setLocalPosition({1, 1, 1});
  frames(2);
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 1, 1)) << "an ended clip lets go of the object";
}

TEST_F(AnimationTest, LoopClipWrapsAndLeavesOtherAxesAlone) {
  Animation& animation = animated("Coin", {"spin"});
  Transform& t = animation.transform();
  t.setLocalEulerAngles({30, 0, 0});
  t.setLocalScale({2, 1, 4});
  animation.play("spin");
  frames(1 + 5);  // 1.25 s: a quarter into the second turn
  EXPECT_TRUE(animation.isPlaying());
  // time() keeps counting across turns; only the sampling wraps. 1.25 s is read at 0.25 s, so
  // rotation is 90 * 0.25 = 22.5 where an unwrapped clip would hold 90.
  EXPECT_NEAR(animation.time(), 1.25f, kTolerance);
  glm::vec3 euler = t.localEulerAngles();
  EXPECT_NEAR(euler.z, 22.5f, kTolerance);
  EXPECT_NEAR(euler.x, 30, kTolerance);
  EXPECT_NEAR(euler.y, 0, kTolerance);
  EXPECT_NEAR(t.localScale().y, 2, kTolerance);
  EXPECT_EQ(t.localScale().x, 2);
  EXPECT_EQ(t.localScale().z, 4);
}

TEST_F(AnimationTest, AlphaGoesToTheRenderersOwnMaterialOrTheText) {
  writeClip("fade", R"({"curves": [
      {"path": "Icon", "property": "alpha", "keys": [[0, 1], [1, 0]]},
      {"path": "Label", "property": "alpha", "keys": [[0, 1], [1, 0.5]]},
      {"path": "Icon", "property": "scale.x", "keys": [[0, 1], [1, 2]]}]})");
  Animation& animation = animated("PowerShow", {"fade"});
  GameObject& icon = engine().world().createObject("Icon");
  // Curve paths are resolved by name among the animated object's children, so the parent has to be
  // set for "Icon" to be found.
  icon.transform().setParent(&animation.transform());
  auto& renderer = icon.addComponent<Renderer>();
  Material shared("iconMaterial");
  shared.setColor({1, 0, 0, 1});
  renderer.setSharedMaterial(&shared);
  GameObject& label = engine().world().createObject("Label");
  label.transform().setParent(&animation.transform());
  auto& text = label.addComponent<TextMesh>();
  text.setColor({0, 1, 0, 1});

  animation.play("fade");
  frames(3);  // 0.5 s
  // At 0.5 s the icon's alpha is halfway from 1 to 0 and the label's halfway from 1 to 0.5. The
  // red below shows that fading leaves the other channels alone.
  EXPECT_NEAR(renderer.material().color().a, 0.5f, kTolerance);
  EXPECT_EQ(glm::vec3(renderer.material().color()), glm::vec3(1, 0, 0));
  EXPECT_EQ(shared.color().a, 1.0f) << "the shared material stays as it was";
  EXPECT_NEAR(text.color().a, 0.75f, kTolerance);
  EXPECT_NEAR(icon.transform().localScale().x, 1.5f, kTolerance);
}

TEST_F(AnimationTest, DefaultClipPlaysOnEnableAndStopsOnDisable) {
  writeClip("pop", R"({"curves": [{"property": "scale.x", "keys": [[0, 0], [1, 1]]}]})");
  fs::create_directories(root_ / "scenes");
  std::ofstream(root_ / "scenes" / "panel.json") << R"({"objects": [{"name": "Panel",
      "components": [{"type": "Animation", "clip": "pop", "clips": ["slide"]}]}]})";
  engine().scenes().loadNow((root_ / "scenes" / "panel.json").string());
  GameObject& panel = *engine().world().find("Panel");
  auto& animation = *panel.getComponent<Animation>();
  // Loading the scene already starts the default clip, before any frame has run. "slide" from the
  // clips list is only available by name.
  EXPECT_TRUE(animation.isPlaying("pop"));
  frames(3);
  EXPECT_NEAR(panel.transform().localScale().x, 0.5f, kTolerance);

  panel.setActive(false);
  EXPECT_FALSE(animation.isPlaying());
  panel.setActive(true);
  EXPECT_TRUE(animation.isPlaying("pop")) << "each activation plays it from the start";
  EXPECT_EQ(animation.time(), 0.0f);

  ASSERT_TRUE(animation.play("slide"));
  EXPECT_FALSE(animation.isPlaying("pop")) << "one clip at a time";
  animation.setEnabled(false);
  frames(4);
  EXPECT_FALSE(animation.isPlaying());
  // Had it stayed enabled, four frames would have brought "slide" to 0.75 s and x to 7.5.
  EXPECT_EQ(panel.transform().localPosition().x, 0.0f) << "not sampled while disabled";
}

TEST_F(AnimationTest, WhatCannotPlayIsALogLine) {
  Animation& empty = animated("Empty", {});
  Animation& slider = animated("Slider", {"slide"});
  writeClip("lost", R"({"curves": [{"path": "Nope", "property": "scale.x", "keys": [[0, 2]]}]})");
  slider.clips.push_back(clip("lost"));
  // Capturing starts after the setup, since the list below must match every captured line, in
  // order.
  LogCapture log;
  EXPECT_FALSE(empty.play());
  EXPECT_FALSE(slider.play("missing"));
  // A curve whose child is absent is logged but does not stop the clip from playing, so this
  // returns true, unlike the calls around it.
  EXPECT_TRUE(slider.play("lost"));
  frames(1);
  slider.setEnabled(false);
  EXPECT_FALSE(slider.play("slide"));
  EXPECT_THAT(log.lines(), ::testing::ElementsAre(
                               "animation: \"Empty\" has no default clip to play",
                               "animation: \"Slider\" has no clip \"missing\"",
                               "animation: \"Slider\" has no child \"Nope\" for clip \"lost\"",
                               "animation: \"Slider\" cannot play \"slide\" while disabled"));
}

TEST_F(AnimationTest, RemovedAndShutDownAnimationsLeaveTheSystem) {
  Animation& a = animated("A", {"slide"});
  animated("B", {"spin"}).play();
  a.play();
  AnimationSystem& system = *engine().subsystem<AnimationSystem>();
  EXPECT_EQ(system.size(), 2u);
  // The reference a must not be used from here on, as its object is going away. B keeps playing
  // and is the one left in the count.
  destroy(a.gameObject());
  frames(2);
  EXPECT_EQ(system.size(), 1u);
  engine_.reset();  // deletes B without onDisable; must not touch freed memory
}

TEST_F(AnimationTest, BadClipFilesNameTheFileAndThePlace) {
  struct Case {
    const char* json;
    const char* pointer;
    const char* message;
  } cases[] = {
      {R"({"wrapMode": "bounce", "curves": []})", "/wrapMode", "expected \"once\" or \"loop\""},
      {R"({"curves": {}})", "/curves", "expected an array of curves"},
      {R"({"curves": [{"property": "colour", "keys": [[0, 1]]}]})", "/curves/0/property",
       "expected one of"},
      {R"({"curves": [{"property": "alpha", "keys": []}]})", "/curves/0/keys", "non-empty"},
      {R"({"curves": [{"property": "alpha", "keys": [[0, 1], [1, 2], [0.5, 3]]}]})",
       "/curves/0/keys/2", "time order"},
      {R"({"curves": [{"property": "alpha", "keys": [[0, 1, 2]]}]})", "/curves/0/keys/0",
       "[seconds, value]"},
      {R"({"curves": [{"property": "alpha"}]})", "/curves/0", "needs \"keys\""},
      {R"({"length": -1, "curves": []})", "/length", "0 or more"},
      {R"({"curves": [)", "", "parse error"},
  };
  // Each case gets a file name of its own, so no lookup can meet the clip of an earlier case.
  int index = 0;
  for (const Case& c : cases) {
    std::string name = "bad" + std::to_string(index++);
    writeClip(name, c.json);
    std::string file = (root_ / "animations" / (name + ".json")).string();
    try {
      clip(name);
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const FieldError& e) {
      // The message starts its complaint with the file and a JSON pointer to the bad value: the
      // key at 0.5 s after one at 1 s is "/curves/0/keys/2". Text that does not parse has no place
      // to point to, so its pointer is empty.
      EXPECT_THAT(e.what(), HasSubstr(file + ": " + c.pointer)) << c.json;
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.json;
    }
  }
  // An absent file is not an error, unlike a malformed one.
  EXPECT_EQ(clip("nothing"), nullptr);
  EXPECT_EQ(clip("slide")->length(), 1.0f) << "the last key's time unless given";
  EXPECT_EQ(clip("slide")->wrapMode(), WrapMode::Once);
}

}  // namespace
}  // namespace qm::test
