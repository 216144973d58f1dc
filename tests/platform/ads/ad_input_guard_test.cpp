// Fair taps on a full-screen ad: which presses and releases reach it, and which the game must
// not see once it has closed.
#include "platform/ads/ad_input_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qm {
namespace {

using Action = AdInputGuard::Action;

// These constants are built in order, each from those above it. The body point is the middle of
// the screen and must stay outside the close button, since the cases expect a click there to
// follow the ad and a tap on the button to close it.
const glm::ivec2 kScreen{1920, 1080};
const AdRect kClose = closeButtonRect(kScreen);
const glm::vec2 kOnClose = (kClose.min + kClose.max) / 2.0f;
const glm::vec2 kOnBody{960, 540};

// One frame: its time, what the player does, and whether the ad is on the screen.
struct Step {
  // Seconds on a clock the steps set themselves, so the half-second limits are tested exactly and
  // without waiting.
  double at;
  std::function<void(Input&)> feed;
  // Steps that pass false are the game's frames, before the ad has come or after it has closed.
  bool adShows = true;
};

// Runs the steps through the guard, as the ad system does; returns what each ad frame did and
// leaves the game's view of the last frame in `game`.
std::vector<Action> run(const std::vector<Step>& steps, Input* game = nullptr) {
  // Guard and input are new in each run, so a test can append a step and replay the whole list
  // from its start.
  AdInputGuard guard;
  Input real;
  std::vector<Action> actions;
  for (const Step& step : steps) {
    // Has to come before the feed: it ends the last frame's presses and releases, while whatever
    // is still held stays held.
    real.beginFrame();
    step.feed(real);
    Input seen = real;
    // While the ad shows, the guard reads the real input and the game gets an empty one. On other
    // frames the game gets a copy, which the guard may edit only while it is guarding, so the real
    // state stays whole for the next step.
    if (step.adShows) {
      actions.push_back(guard.adFrame(real, step.at, kClose));
      seen = Input{};
    } else if (guard.guarding()) {
      guard.gameFrame(seen, step.at);
    }
    // Overwritten at each step, so the caller sees the last one only.
    if (game) *game = seen;
  }
  return actions;
}

// A frame in which time passes and held fingers, keys and buttons stay as they are.
auto nothing = [](Input&) {};

TEST(AdInputGuard, TouchesFromBeforeTheAdAndFromItsFirstHalfSecondDoNothingToIt) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    Action last;  // what the last step does to the ad
  };
  // The time of the press decides, not that of the release. With the ad first seen at 0.0, a touch
  // begun at 0.4 does nothing even when lifted at 1.5, while one begun at 0.5 and lifted at 0.6
  // closes the ad, so the limit itself already counts. Back is not held to that wait and closes at
  // 0.1.
  const std::vector<Case> cases = {
      {"a finger down before the ad, lifted on its close button",
       {{0.0, [](Input& in) { in.touchBegin(1, kOnClose); }, false},
        {0.1, nothing},
        {2.0, [](Input& in) { in.touchEnd(1, kOnClose); }}},
       Action::None},
      {"the button held before the ad, released on its body",
       {{0.0, [](Input& in) { in.mouseDown(kOnBody); }, false},
        {0.1, nothing},
        {2.0, [](Input& in) { in.mouseUp(kOnBody); }}},
       Action::None},
      {"a tap that begins in the first half second, lifted on the close button later",
       {{0.0, nothing},
        {0.4, [](Input& in) { in.touchBegin(2, kOnClose); }},
        {1.5, [](Input& in) { in.touchEnd(2, kOnClose); }}},
       Action::None},
      {"a click in the first half second, on the body",
       {{0.0, nothing},
        {0.2, [](Input& in) { in.mouseDown(kOnBody); }},
        {0.3, [](Input& in) { in.mouseUp(kOnBody); }}},
       Action::None},
      {"a tap on the close button after the first half second",
       {{0.0, nothing},
        {0.5, [](Input& in) { in.touchBegin(3, kOnClose); }},
        {0.6, [](Input& in) { in.touchEnd(3, kOnClose); }}},
       Action::Close},
      {"a click on the body after the first half second",
       {{0.0, nothing},
        {0.7, [](Input& in) { in.mouseDown(kOnBody); }},
        {0.8, [](Input& in) { in.mouseUp(kOnBody); }}},
       Action::Follow},
      {"a finger from before the ad lifted, then a fresh tap on the close button",
       {{0.0, [](Input& in) { in.touchBegin(1, kOnBody); }, false},
        {0.1, nothing},
        {0.9, [](Input& in) { in.touchEnd(1, kOnBody); }},
        {1.0, [](Input& in) { in.touchBegin(1, kOnClose); }},
        {1.1, [](Input& in) { in.touchEnd(1, kOnClose); }}},
       Action::Close},
      {"Back in the first moments",
       {{0.0, nothing}, {0.1, [](Input& in) { in.keyDown(Key::Escape); }}},
       Action::Close},
      {"the pad's Back in the first moments",
       {{0.0, nothing}, {0.1, [](Input& in) { in.padDown(PadButton::Back); }}},
       Action::Close},
      {"the pad's Back held from before the ad, released while it shows",
       {{0.0, [](Input& in) { in.padDown(PadButton::Back); }, false},
        {0.1, nothing},
        {1.0, [](Input& in) { in.padUp(PadButton::Back); }}},
       Action::None},
      {"the pad's A after the first half second",
       {{0.0, nothing},
        {1.0, [](Input& in) { in.padDown(PadButton::A); }},
        {1.1, [](Input& in) { in.padUp(PadButton::A); }}},
       Action::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Action> actions = run(c.steps);
    // Steps without the ad add no action, and back() on an empty list would be undefined.
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.back(), c.last);
    // Nothing may happen before the last step, which also shows that a tap acts when it is lifted
    // and not when it begins. Writing i + 1 keeps the unsigned bound from wrapping.
    for (std::size_t i = 0; i + 1 < actions.size(); ++i) EXPECT_EQ(actions[i], Action::None);
  }
}

TEST(AdInputGuard, BackThatClosedTheAdIsTheAdsUntilItsRelease) {
  struct Back {
    const char* what;
    // The key and the pad button are reached through different calls, so each row brings its own
    // and both go through the same steps.
    std::function<void(Input&)> press, release;
    std::function<bool(const Input&)> held, pressed, released;
  };
  const std::vector<Back> backs = {
      {"Escape", [](Input& in) { in.keyDown(Key::Escape); },
       [](Input& in) { in.keyUp(Key::Escape); },
       [](const Input& in) { return in.getKey(Key::Escape); },
       [](const Input& in) { return in.getKeyDown(Key::Escape); },
       [](const Input& in) { return in.getKeyUp(Key::Escape); }},
      {"the pad's Back", [](Input& in) { in.padDown(PadButton::Back); },
       [](Input& in) { in.padUp(PadButton::Back); },
       [](const Input& in) { return in.getPadButton(PadButton::Back); },
       [](const Input& in) { return in.getPadButtonDown(PadButton::Back); },
       [](const Input& in) { return in.getPadButtonUp(PadButton::Back); }},
  };
  for (const Back& back : backs) {
    SCOPED_TRACE(back.what);
    // Back goes down at 1.0 and closes the ad; the frame at 1.1 is the game's first, with Back
    // still down.
    std::vector<Step> steps = {{0.0, nothing}, {1.0, back.press}, {1.1, nothing, false}};
    Input game;
    // Two actions for three steps, as the last is not an ad frame.
    EXPECT_EQ(run(steps, &game), (std::vector<Action>{Action::None, Action::Close}));
    EXPECT_FALSE(back.held(game));  // held, but not for the game

    steps.push_back({1.2, back.release, false});
    run(steps, &game);
    EXPECT_FALSE(back.released(game));  // the release goes nowhere

    // Pressed again within half a second of the one that closed the ad: the same press bounced,
    // neither its press nor its release reaches the game.
    steps.push_back({1.3, back.press, false});
    run(steps, &game);
    EXPECT_FALSE(back.pressed(game));
    steps.push_back({1.4, back.release, false});
    run(steps, &game);
    EXPECT_FALSE(back.released(game));

    // 0.6 s after the press that closed the ad at 1.0, so outside the half second; the press at
    // 1.3 was only 0.3 s after it.
    steps.push_back({1.6, back.press, false});
    run(steps, &game);
    EXPECT_TRUE(back.pressed(game));  // a press well after is the game's
  }
}

TEST(AdInputGuard, FingersAndTheButtonHeldWhenTheAdClosesAreHiddenUntilLifted) {
  // A finger and the mouse button go down on the ad at 1.0, Escape closes it at 1.1, and both are
  // still down in the game's first frame at 1.2.
  std::vector<Step> steps = {{0.0, nothing},
                             {1.0,
                              [](Input& in) {
                                in.touchBegin(4, kOnBody);
                                in.mouseDown(kOnBody);
                              }},
                             {1.1, [](Input& in) { in.keyDown(Key::Escape); }},
                             {1.2,
                              [](Input& in) {
                                in.touchMove(4, kOnClose);
                                in.touchBegin(5, kOnBody);  // a new finger after the ad: the game's
                              },
                              false}};
  Input game;
  run(steps, &game);
  // Two fingers are really down, but finger 4 is taken out of the game's list, so finger 5 moves
  // to index 0. It passes 0.1 s after the close, so the half-second wait for Back does not apply
  // to new touches.
  ASSERT_EQ(game.touchCount(), 1);
  EXPECT_EQ(game.getTouch(0).fingerId, 5);
  EXPECT_FALSE(game.getMouseButton(0));

  steps.push_back({1.3,
                   [](Input& in) {
                     in.touchEnd(4, kOnClose);
                     in.mouseUp(kOnClose);
                   },
                   false});
  run(steps, &game);
  ASSERT_EQ(game.touchCount(), 1);
  EXPECT_EQ(game.getTouch(0).fingerId, 5);
  // The release is hidden along with the press, or the game would see a button come up that it
  // never saw go down.
  EXPECT_FALSE(game.getMouseButtonUp(0));

  steps.push_back({1.4, [](Input& in) { in.mouseDown(kOnBody); }, false});
  run(steps, &game);
  // The hidden release ended the button's guarding, so this press counts though it comes only 0.3
  // s after the close.
  EXPECT_TRUE(game.getMouseButtonDown(0));
}

}  // namespace
}  // namespace qm
