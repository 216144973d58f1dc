// The run's screens as a player sees them on every landscape shape, with and without a safe
// area: read from the rectangles the state dump gives every drawn object. The controls sit
// inside the safe area, within a thumb's reach of their corners and off the runner; on wide
// shapes they keep to the screen's edges; the pause menu and the score card fit too, and the
// card's numbers stay on their pills.
#include "run_interface/control_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "platform/engine/engine.h"
#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/frame_steps.h"
#include "support/quiet_course.h"
#include "support/runner_stands.h"
#include "support/screen_rects.h"
#include "support/screen_shapes.h"

namespace qm {
namespace {

using test::ScreenShape;

const std::vector<ScreenShape> kShapes = test::landscapeShapes({
    {"4:3 with a home bar", {2048, 1536}, {0, 0, 0, 60}},
    // Tall enough to lift the jump button into the runner's height: it steps aside.
    {"4:3 with a tall home bar", {2048, 1536}, {0, 0, 0, 160}},
});

constexpr const char* kHud = "InGameUI/Hud/";
constexpr const char* kRunner = "Player/PlayerLook";
constexpr const char* kJump = "InGameUI/Hud/LeftAnchor/JumpButton";
constexpr const char* kAttack = "InGameUI/Hud/RightAnchor/AttackButton";
constexpr const char* kLaneControls[] = {kJump, "InGameUI/Hud/LeftAnchor/JumpHint", kAttack,
                                         "InGameUI/Hud/RightAnchor/AttackHint"};
constexpr const char* kDistance = "InGameUI/Hud/LeftAnchor/DistanceText";
constexpr const char* kCard = "InGameUI/ScoreBoard/FinalScoreCard/";

class ScreenShapes : public ::testing::TestWithParam<ScreenShape> {
 protected:
  void SetUp() override {
    const ScreenShape& shape = GetParam();
    engine_ = std::make_unique<Engine>(EngineConfig{shape.screen, 1, {}, {}, nullptr});
    engine_->host().setSafeAreaInsets(shape.insets);
    engine_->scenes().loadNow("gameplay");
    frame();
    test::spawnOnlyCoins(*GameController::Static);
    ASSERT_NO_FATAL_FAILURE(test::waitUntilRunnerStands(*engine_));
    tap({1, 1});
    ASSERT_EQ(PlayerController::currentState, PlayerStates::running);
    frames(60);  // the HUD has shrunk into place
    const SafeAreaInsets& in = shape.insets;
    glm::vec2 size(shape.screen);
    safe_ = {{float(in.left), float(in.bottom)}, size - glm::vec2(in.right, in.top)};
    width_ = size.x;
    height_ = size.y;
  }
  void frame() { test::stepFrame(*engine_); }
  void frames(int n) { test::stepFrames(*engine_, n); }
  void tap(glm::vec2 at) {
    test::stepFrame(*engine_, [at](Input& in) { in.mouseDown(at); });
    test::stepFrame(*engine_, [at](Input& in) { in.mouseUp(at); });
  }
  void tapObject(const std::string& name) {
    GameObject* object = engine_->world().find(name);
    ASSERT_TRUE(object) << name;
    auto point = engine_->screenPointOf(*object);
    ASSERT_TRUE(point) << name;
    tap(*point);
  }
  test::ScreenRects seen() { return test::screenRects(*engine_); }
  // What is drawn under `prefix`, and whether it is tapped (has a collider) or read (a text).
  struct Piece {
    Rect rect;
    bool tapped = false, text = false;
  };
  std::map<std::string, Piece> drawnPieces(const std::string& prefix) {
    std::map<std::string, Piece> pieces;
    Json dump = dumpEngine(*engine_);
    for (const Json& object : dump["objects"]) {
      const std::string& path = object["path"].get_ref<const std::string&>();
      if (!object.contains("screenRect") || path.rfind(prefix, 0) != 0) continue;
      const Json& r = object["screenRect"];
      Piece piece{{{r[0].get<float>(), r[1].get<float>()}, {r[2].get<float>(), r[3].get<float>()}}};
      // What waits wholly off the screen (the countdown display between countdowns) is unseen.
      if (test::overlapArea(piece.rect, Rect{{0, 0}, {width_, height_}}) == 0.0f) continue;
      for (const Json& component : object["components"]) {
        const std::string& type = component["type"].get_ref<const std::string&>();
        piece.tapped |= type == "BoxCollider";
        piece.text |= type == "TextMesh";
      }
      if (piece.tapped || piece.text) pieces[path] = piece;
    }
    return pieces;
  }
  const Rect& at(const test::ScreenRects& rects, const std::string& path) {
    static const Rect nowhere{{-1e6f, -1e6f}, {-1e6f, -1e6f}};
    auto found = rects.find(path);
    EXPECT_NE(found, rects.end()) << path << " is not drawn";
    return found == rects.end() ? nowhere : found->second;
  }
  void expectAllInsideTheSafeArea(const test::ScreenRects& rects, const std::string& prefix) {
    int checked = 0;
    for (const auto& [path, rect] : rects) {
      if (path.rfind(prefix, 0) != 0) continue;
      // What waits wholly off the screen (the countdown display between countdowns) is unseen.
      if (test::overlapArea(rect, Rect{{0, 0}, {width_, height_}}) == 0.0f) continue;
      // A backdrop that covers the whole screen (the dimming behind the pause card) is meant to.
      if (test::inside(Rect{{0, 0}, {width_, height_}}, rect)) continue;
      ++checked;
      EXPECT_TRUE(test::inside(rect, safe_))
          << path << " [" << rect.min.x << ", " << rect.min.y << ", " << rect.max.x << ", "
          << rect.max.y << "] leaves the safe area";
    }
    EXPECT_GT(checked, 0) << "nothing under " << prefix << " is drawn";
  }

  std::unique_ptr<Engine> engine_;
  Rect safe_;
  float width_ = 0, height_ = 0;
};

TEST_P(ScreenShapes, TheHudFitsTheSafeAreaLeavesTheRunnerInSightAndSitsUnderTheThumbs) {
  test::ScreenRects rects = seen();
  expectAllInsideTheSafeArea(rects, kHud);

  const Rect& runner = at(rects, kRunner);
  float runnerArea = runner.size().x * runner.size().y;
  for (const char* control : kLaneControls)
    EXPECT_LT(test::overlapArea(at(rects, control), runner), 0.02f * runnerArea)
        << control << " covers the runner";

  // No control lies on another.
  const std::string controls[] = {kJump,
                                  kLaneControls[1],
                                  kAttack,
                                  kLaneControls[3],
                                  "InGameUI/Hud/LeftAnchor/ShieldPower/ShiledPickUp",
                                  "InGameUI/Hud/RightAnchor/pauseBtn"};
  for (std::size_t i = 0; i < std::size(controls); ++i)
    for (std::size_t j = i + 1; j < std::size(controls); ++j)
      EXPECT_EQ(test::overlapArea(at(rects, controls[i]), at(rects, controls[j])), 0.0f)
          << controls[i] << " lies on " << controls[j];

  // A thumb reaches about a third of the screen's height in from its corner.
  float reach = 0.35f * height_;
  glm::vec2 jump = at(rects, kJump).center(), attack = at(rects, kAttack).center();
  EXPECT_LE(jump.x - safe_.min.x, reach);
  EXPECT_LE(jump.y - safe_.min.y, reach);
  EXPECT_LE(safe_.max.x - attack.x, reach);
  EXPECT_LE(attack.y - safe_.min.y, reach);

  // From 16:9 on, the read-out and the attack button keep to the edges.
  if (width_ * 9 >= height_ * 16) {
    EXPECT_LE(at(rects, kDistance).min.x - safe_.min.x, 0.08f * width_);
    EXPECT_LE(safe_.max.x - at(rects, kAttack).max.x, 0.08f * width_);
  }
}

// Every control a player taps is at least 12% of the screen's short side each way (48 dp on a
// phone 400 dp tall) and every text at least 3% of it tall (12 sp): in the run, on the pause
// menu and on the score card.
TEST_P(ScreenShapes, EveryControlIsThumbSizedAndEveryTextReadable) {
  auto check = [&](const char* screen, const std::string& prefix) {
    SCOPED_TRACE(screen);
    float shortSide = std::min(width_, height_);
    int controls = 0, texts = 0;
    for (const auto& [path, piece] : drawnPieces(prefix)) {
      glm::vec2 size = piece.rect.size();
      if (piece.tapped) {
        ++controls;
        EXPECT_GE(std::min(size.x, size.y), 0.12f * shortSide - 0.5f)
            << path << " is " << size.x << "x" << size.y << " px";
      }
      if (piece.text) {
        ++texts;
        EXPECT_GE(size.y, 0.03f * shortSide - 0.5f) << path << " is " << size.y << " px tall";
      }
    }
    EXPECT_GT(controls, 0);
    EXPECT_GT(texts, 0);
  };
  check("the run", kHud);
  tapObject("pauseBtn");
  check("the pause menu", "InGameUI/ResumeMenu/");
  tapObject("resumeBtn");
  InGameUIController::Static->HelthCount = 0;
  frames(200);  // the card has slid in and counted up
  check("the score card", "InGameUI/ScoreBoard/");
}

// The runner sweeps a column from where it stands to the top of a double jump: no control of
// the run stands in it, on any shape (on 4:3 and 5:4 the shield button used to).
TEST_P(ScreenShapes, NoControlStandsInTheRunnersJumpPath) {
  const PlayerController& player = *PlayerController::Static;
  const Camera& world = *engine_->world().find("Main Camera")->getComponent<Camera>();
  float pixelsPerUnit = height_ / (2.0f * world.orthographicSize());
  float rise = player.jumpSpeed * player.jumpSpeed / player.gravity;  // two jumps of v²/2g
  Rect path = at(seen(), kRunner);
  path.max.y += rise * pixelsPerUnit;
  float slack = 0.015f * height_;  // soft, round edges of the art inside its box
  int controls = 0;
  for (const auto& [name, piece] : drawnPieces(kHud)) {
    if (!piece.tapped) continue;
    ++controls;
    glm::vec2 common = glm::min(piece.rect.max, path.max) - glm::max(piece.rect.min, path.min);
    EXPECT_FALSE(common.x > slack && common.y > slack) << name << " stands in the jump path";
  }
  EXPECT_GE(controls, 4);
}

// The count stays beside the last heart shown and the pill ends after it, at every count.
TEST_P(ScreenShapes, TheLivesCloseUpAsHeartsGo) {
  const std::string lives = std::string(kHud) + "Lives/";
  std::optional<float> gapAtThree, tailAtThree;
  for (int left : {3, 2, 1}) {
    SCOPED_TRACE(testing::Message() << left << " lives");
    InGameUIController::Static->HelthCount = left;
    frame();
    test::ScreenRects rects = seen();
    const Rect& lastHeart = at(rects, lives + "Helth" + std::to_string(left));
    const Rect& count = at(rects, lives + "LifeCount");
    const Rect& pill = at(rects, lives + "LivesPill");
    float gap = count.min.x - lastHeart.max.x, tail = pill.max.x - count.max.x;
    if (!gapAtThree) gapAtThree = gap, tailAtThree = tail;
    EXPECT_NEAR(gap, *gapAtThree, 1.0f) << "between the last heart and the count";
    EXPECT_NEAR(tail, *tailAtThree, 1.0f) << "between the count and the pill's end";
    EXPECT_LT(pill.min.x, at(rects, lives + "Helth1").min.x);
  }
}

// The hints stand beside their buttons, level with them, off the play field where the runner
// and what it meets move: JUMP right of its button, ATTACK left of its own.
TEST_P(ScreenShapes, TheHintsStandBesideTheirButtonsOffThePlayField) {
  test::ScreenRects rects = seen();
  float ground = at(rects, kRunner).min.y;
  for (auto [button, hint, rightOfIt] :
       {std::tuple{kJump, "InGameUI/Hud/LeftAnchor/JumpHint", true},
        std::tuple{kAttack, "InGameUI/Hud/RightAnchor/AttackHint", false}}) {
    const Rect& b = at(rects, button);
    const Rect& h = at(rects, hint);
    EXPECT_NEAR(h.center().y, b.center().y, 0.02f * height_) << hint << " is not level";
    EXPECT_TRUE(rightOfIt ? h.min.x >= b.max.x : h.max.x <= b.min.x) << hint;
    float apart = rightOfIt ? h.min.x - b.max.x : b.min.x - h.max.x;
    EXPECT_LT(apart, 0.08f * width_) << hint << " stands far from its button";
    if (GetParam().insets.bottom < 100) {  // a tall home bar lifts the buttons into the field
      EXPECT_LE(h.max.y, ground + 0.01f * height_) << hint << " stands on the play field";
    }
  }
}

// The run is dimmed behind the pause card, and the card's toggles stand inside its edges.
TEST_P(ScreenShapes, ThePauseCardDimsTheRunAndHoldsItsToggles) {
  tapObject("pauseBtn");
  test::ScreenRects rects = seen();
  EXPECT_TRUE(test::inside(Rect{{0, 0}, {width_, height_}}, at(rects, "InGameUI/ResumeMenu/Dim")))
      << "the dimming does not cover the screen";
  Rect card = at(rects, "InGameUI/ResumeMenu/Panel");
  // Inside the card's inked border, a twentieth of its width in from its box.
  float border = 0.05f * card.size().x;
  Rect inner{card.min + glm::vec2(border), card.max - glm::vec2(border)};
  for (const char* toggle : {"MusicToggle", "SoundToggle"})
    EXPECT_TRUE(test::inside(at(rects, std::string("InGameUI/ResumeMenu/") + toggle), inner))
        << toggle << " reaches the card's edge";
}

TEST_P(ScreenShapes, ThePauseMenuFitsTheSafeArea) {
  tapObject("pauseBtn");
  ASSERT_EQ(engine_->clock().timeScale, 0.0f);
  expectAllInsideTheSafeArea(seen(), "InGameUI/ResumeMenu/");
}

TEST_P(ScreenShapes, TheScoreCardFitsSixDigitsAndNoHudPieceShowsWithIt) {
  engine_->setInt("bestDistance", 999900);
  InGameUIController& hud = *InGameUIController::Static;
  hud.CollectedCoins = 999999;
  hud.killCount = 888888;
  // The runner is put far ahead; the read-outs take its place the frame after it has moved.
  GameObject& player = *engine_->world().findWithTag("Player");
  player.transform().setPosition({999990.0f, player.transform().position().y, 0.0f});
  frames(2);
  hud.HelthCount = 0;
  frames(200);  // the card has slid in and counted up
  ASSERT_GE(hud.finalDistance, 999990.0f);
  ASSERT_LT(hud.finalDistance, 1000000.0f);

  test::ScreenRects rects = seen();
  for (const auto& [path, rect] : rects)
    EXPECT_NE(path.rfind(kHud, 0), 0u) << path << " shows with the score card";
  expectAllInsideTheSafeArea(rects, "InGameUI/ScoreBoard/");

  const Rect& badge = at(rects, std::string(kCard) + "NewBestDistance");
  for (auto [row, number] : {std::pair{"CoinsObj", "FinalCoins"},
                             {"KillsObj", "FinalKills"},
                             {"DistanceObj", "FinalDistance"},
                             {"BestdistanceObj", "BestDistance"}}) {
    std::string piece = std::string(kCard) + row + "Slot/" + row + "/";
    const Rect& pill = at(rects, piece + "Row");
    const Rect& digits = at(rects, piece + number);
    // The row's label fills its left half; the number belongs on the right half of the pill.
    Rect room{{pill.min.x + 0.46f * pill.size().x, pill.min.y}, pill.max};
    EXPECT_TRUE(test::inside(digits, room)) << number << " leaves its pill";
    EXPECT_EQ(test::overlapArea(digits, badge), 0.0f) << "the badge covers " << number;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLandscapeShape, ScreenShapes, ::testing::ValuesIn(kShapes),
                         test::shapeTestName);

// The HUD of a run on `screen`, in a scene loaded on `loadedOn`: the screen turns (or the
// window is resized) before the run starts or, with `midRun`, after.
test::ScreenRects hudOfARun(glm::ivec2 loadedOn, glm::ivec2 screen, bool midRun) {
  Engine engine(EngineConfig{loadedOn, 1, {}, {}, nullptr});
  engine.scenes().loadNow("gameplay");
  test::stepFrame(engine);
  if (!midRun) engine.setScreenSize(screen);
  test::spawnOnlyCoins(*GameController::Static);
  test::waitUntilRunnerStands(engine);
  test::stepFrame(engine, [](Input& in) { in.mouseDown({5, 5}); });
  test::stepFrames(engine, 60);
  engine.setScreenSize(screen);
  test::stepFrame(engine);
  test::ScreenRects hud;
  for (const auto& [path, rect] : test::screenRects(engine))
    if (path.rfind(kHud, 0) == 0) hud[path] = rect;
  return hud;
}

TEST(ControlLayout, AScreenThatChangesShapeIsLaidOutAsIfTheSceneStartedOnIt) {
  struct Turn {
    glm::ivec2 from, to;
    bool midRun;
  };
  for (Turn turn : {Turn{{1080, 2400}, {2400, 1080}, false}, Turn{{768, 1024}, {1024, 768}, false},
                    Turn{{1920, 1080}, {1024, 768}, true}, Turn{{1024, 768}, {2520, 1080}, true}}) {
    SCOPED_TRACE(testing::Message() << turn.from.x << "x" << turn.from.y << " to " << turn.to.x
                                    << "x" << turn.to.y << (turn.midRun ? " mid-run" : ""));
    test::ScreenRects fresh = hudOfARun(turn.to, turn.to, turn.midRun);
    test::ScreenRects turned = hudOfARun(turn.from, turn.to, turn.midRun);
    ASSERT_GT(fresh.size(), 10u);
    for (const auto& [path, rect] : fresh) {
      auto found = turned.find(path);
      ASSERT_NE(found, turned.end()) << path;
      EXPECT_NEAR(found->second.min.x, rect.min.x, 1.0f) << path;
      EXPECT_NEAR(found->second.min.y, rect.min.y, 1.0f) << path;
      EXPECT_NEAR(found->second.max.x, rect.max.x, 1.0f) << path;
    }
  }
}

TEST(ControlLayout, OnlyShapesWiderThanSixteenByNineAreWide) {
  EXPECT_FALSE(control_layout::widerThanSixteenByNine(1920, 1080));
  EXPECT_FALSE(control_layout::widerThanSixteenByNine(800, 480));
  EXPECT_TRUE(control_layout::widerThanSixteenByNine(854, 480));
  EXPECT_TRUE(control_layout::widerThanSixteenByNine(2400, 1080));
}

}  // namespace
}  // namespace qm
