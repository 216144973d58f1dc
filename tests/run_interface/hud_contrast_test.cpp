// Every text of the run's HUD stands out from what is drawn behind it, in every world: read from
// the pixels of a real frame, its contrast ratio against its surroundings is at least 3:1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/scene_dump.h"
#include "platform/render/offscreen_render.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run_interface/in_game_ui_controller.h"
#include "run_interface/power_up_timer.h"
#include "support/frame_steps.h"
#include "support/quiet_course.h"
#include "support/runner_stands.h"

namespace qm {
namespace {

// Relative luminance of an sRGB colour given as 0-255 channels.
float luminance(const std::uint8_t* rgb) {
  auto linear = [](std::uint8_t c) {
    float v = c / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(rgb[0]) + 0.7152f * linear(rgb[1]) + 0.0722f * linear(rgb[2]);
}

float contrastRatio(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The contrast of a text drawn in `color` inside `rect` against what lies around its letters:
// the pixels of the box that are neither the text's own colour nor next to it (the letters'
// soft edges), taken at the brightest tenth for a light text and the darkest for a dark one.
float textContrast(const Image& image, const Rect& rect, glm::vec4 color) {
  glm::ivec2 lo = glm::max(glm::ivec2(glm::floor(rect.min)), glm::ivec2(0));
  glm::ivec2 hi = glm::min(glm::ivec2(glm::ceil(rect.max)), image.size - 1);
  glm::ivec3 ink = glm::ivec3(glm::round(glm::vec3(color) * 255.0f));
  auto isLetter = [&](int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return std::abs(p[0] - ink.r) < 40 && std::abs(p[1] - ink.g) < 40 &&
           std::abs(p[2] - ink.b) < 40;
  };
  std::vector<float> around;
  int letters = 0;
  for (int y = lo.y + 1; y < hi.y; ++y)
    for (int x = lo.x + 1; x < hi.x; ++x) {
      if (isLetter(x, y)) {
        ++letters;
        continue;
      }
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = isLetter(x + dx, y + dy);
      if (!edge) around.push_back(luminance(image.pixel(x, y)));
    }
  if (letters == 0 || around.empty()) return 0.0f;
  std::sort(around.begin(), around.end());
  std::uint8_t inkBytes[3] = {std::uint8_t(ink.r), std::uint8_t(ink.g), std::uint8_t(ink.b)};
  float text = luminance(inkBytes);
  bool lightText = text > 0.5f;
  std::size_t tenth = around.size() / 10;
  float behind = lightText ? around[around.size() - 1 - tenth] : around[tenth];
  return contrastRatio(text, behind);
}

class HudContrast : public test::OffscreenRender {
 protected:
  glm::ivec2 screenSize() const override { return {1280, 720}; }
  void frames(int n) { test::stepFrames(engine(), n); }
};

TEST_F(HudContrast, EveryHudTextStandsOutFromEveryWorldsSky) {
  engine().scenes().loadNow("gameplay");
  frames(1);
  test::spawnOnlyCoins(*GameController::Static);
  ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(engine()));
  test::stepFrame(engine(), [](Input& in) { in.mouseDown({1, 1}); });
  test::stepFrame(engine(), [](Input& in) { in.mouseUp({1, 1}); });
  ASSERT_EQ(PlayerController::currentState, PlayerStates::running);
  // Every read-out on screen at once: the ammunition count and the shield's countdown too.
  PlayerController& player = *PlayerController::Static;
  ASSERT_TRUE(player.BulletIndicator && player.bulletRemainingCount);
  player.BulletIndicator->setActive(true);
  player.bulletRemainingCount->setText("x10");
  PowerUpTimer::staticInst->startCountDown(20);
  frames(90);  // the HUD has shrunk into place and the countdown slid in

  InGameUIController& hud = *InGameUIController::Static;
  int checked = 0;
  for (int world = 1; world <= 4; ++world) {
    SCOPED_TRACE(testing::Message() << "world " << world);
    hud.setSequence(world);
    hud.ChangeWorldTextures();
    Image frame = drawFrame();
    Json dump = dumpEngine(engine());
    for (const Json& object : dump["objects"]) {
      const std::string& path = object["path"].get_ref<const std::string&>();
      if (path.rfind("InGameUI/Hud/", 0) != 0 || !object.contains("screenRect")) continue;
      const Json* text = nullptr;
      for (const Json& component : object["components"])
        if (component["type"] == "TextMesh") text = &component["fields"];
      if (!text) continue;
      const Json& c = (*text)["color"];
      glm::vec4 color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>());
      const Json& r = object["screenRect"];
      Rect rect{{r[0].get<float>(), r[1].get<float>()}, {r[2].get<float>(), r[3].get<float>()}};
      float ratio = textContrast(frame, rect, color);
      ++checked;
      EXPECT_GE(ratio, 3.0f) << path << " " << (*text)["text"] << " has a contrast of " << ratio;
    }
  }
  EXPECT_GE(checked, 4 * 6);
}

}  // namespace
}  // namespace qm
