// Where drawn objects land on the screen, through the camera that draws them, as the state
// dump writes it.
#include "platform/render/screen_rect.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_dump.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"

namespace qm {
namespace {

// A 1000 x 500 screen and a camera 10 units tall: 50 pixels a unit, (0, 0) at (500, 250).
class ScreenRect : public ::testing::Test {
 protected:
  Camera& camera(const char* name, float depth, int mask, glm::vec3 at = {0, 0, -10}) {
    GameObject& object = engine_.world().createObject(name);
    object.transform().setPosition(at);
    Camera& cam = object.addComponent<Camera>();
    cam.setOrthographicSize(5);
    cam.setDepth(depth);
    cam.setCullingMask(mask);
    return cam;
  }
  GameObject& quad(const char* name, glm::vec3 at, glm::vec3 scale, int layer = 0) {
    GameObject& object = engine_.world().createObject(name);
    object.transform().setPosition(at);
    object.transform().setLocalScale(scale);
    object.setLayer(layer);
    object.addComponent<Renderer>();
    return object;
  }
  static void expectRect(std::optional<Rect> rect, glm::vec4 expected) {
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->min.x, expected.x, 1e-3f);
    EXPECT_NEAR(rect->min.y, expected.y, 1e-3f);
    EXPECT_NEAR(rect->max.x, expected.z, 1e-3f);
    EXPECT_NEAR(rect->max.y, expected.w, 1e-3f);
  }

  Engine engine_{EngineConfig{{1000, 500}, 1, {}, {}, nullptr}};
};

TEST_F(ScreenRect, AQuadIsSeenThroughTheLastCameraThatDrawsItsLayer) {
  camera("World", 0, ~(1 << 5));
  camera("Interface", 1, 1 << 5, {100, 0, -10});
  GameObject& sign = quad("Sign", {2, 1, 0}, {4, 2, 1});
  expectRect(screenRectOf(engine_, sign), {500, 250, 700, 350});
  // Turned a quarter about z, the box around it stands upright.
  sign.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  expectRect(screenRectOf(engine_, sign), {550, 200, 650, 400});
  // On the interface's layer it is drawn by the interface camera, 100 units across.
  GameObject& button = quad("Button", {101, -1, 0}, {1, 1, 1}, 5);
  expectRect(screenRectOf(engine_, button), {525, 175, 575, 225});
}

TEST_F(ScreenRect, WhatIsNotDrawnHasNone) {
  camera("World", 0, 1);  // layer 0 only
  GameObject& hidden = quad("Hidden", {0, 0, 0}, {1, 1, 1});
  hidden.setActive(false);
  GameObject& switchedOff = quad("Off", {0, 0, 0}, {1, 1, 1});
  switchedOff.getComponent<Renderer>()->setEnabled(false);
  GameObject& unseenLayer = quad("Elsewhere", {0, 0, 0}, {1, 1, 1}, 3);
  GameObject& empty = engine_.world().createObject("Empty");
  for (GameObject* object : {&hidden, &switchedOff, &unseenLayer, &empty})
    EXPECT_FALSE(screenRectOf(engine_, *object)) << object->name();

  Json dump = dumpEngine(engine_);
  for (const Json& object : dump["objects"]) EXPECT_FALSE(object.contains("screenRect"));
}

TEST_F(ScreenRect, ATextIsMeasuredWithTheFontAndPlacedByItsAnchor) {
  camera("World", 0, -1);
  GameObject& label = engine_.world().createObject("Label");
  label.transform().setPosition({-2, 0, 0});
  TextMesh& text = label.addComponent<TextMesh>();
  text.setText("Distance : 123456");
  text.setCharacterSize(0.01f);
  text.setFontSize(400);  // a line 0.4 units (20 pixels) tall
  text.setAnchor(TextAnchor::MiddleLeft);
  std::optional<Rect> rect = screenRectOf(engine_, label);
  ASSERT_TRUE(rect);
  EXPECT_NEAR(rect->min.x, 400.0f, 1e-3f);  // the anchor's point is the object's
  EXPECT_NEAR(rect->center().y, 250.0f, 1.0f);
  EXPECT_GT(rect->size().x, 6 * rect->size().y) << "seventeen characters, one line";
  text.setText("Distance : 1234567");
  EXPECT_GT(screenRectOf(engine_, label)->size().x, rect->size().x);

  // The dump writes it as [x0, y0, x1, y1].
  Json dump = dumpEngine(engine_);
  bool found = false;
  for (const Json& object : dump["objects"])
    if (object["path"] == "Label") {
      found = true;
      EXPECT_NEAR(object["screenRect"][0].get<float>(), 400.0f, 1e-3f);
      EXPECT_EQ(object["screenRect"].size(), 4u);
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace qm
