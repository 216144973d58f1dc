/*
 * Checks how Input turns single events into the state a game reads once a frame. The tests keep to
 * one order: beginFrame, then events, then reads. beginFrame ends the previous frame's edges,
 * while held buttons and fingers carry over. Small helpers pack the answers into comparable
 * values, so one check covers a button's down, held and up together, or the whole list of touches.
 * Mouse, keys and pad buttons follow the same edge rules; touches add an order and an end that may
 * be put off to the next frame.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/log_settings_guard.h"

namespace qm {
namespace {

// Serves keys and pad buttons as well as the mouse. The defaulted comparison takes the three flags
// together, so an unexpected edge fails a check even when the expected one is there.
struct MouseEdges {
  bool down, held, up;
  bool operator==(const MouseEdges&) const = default;
};

MouseEdges mouse(const Input& input) {
  return {input.getMouseButtonDown(0), input.getMouseButton(0), input.getMouseButtonUp(0)};
}

// Has the same shape as pad, since expectOwnEdges takes either of them as a function pointer.
MouseEdges key(const Input& input, Key k) {
  return {input.getKeyDown(k), input.getKey(k), input.getKeyUp(k)};
}

std::vector<TouchPhase> phases(const Input& input) {
  std::vector<TouchPhase> result;
  for (const Touch& touch : input.touches()) result.push_back(touch.phase);
  return result;
}

// Reads through touchCount and getTouch where phases walks touches(), so a test that uses both
// also checks that the two views agree in length and order.
std::vector<int> fingers(const Input& input) {
  std::vector<int> result;
  for (int i = 0; i < input.touchCount(); ++i) result.push_back(input.getTouch(i).fingerId);
  return result;
}

TEST(Input, MouseButtonEdgesLastOneFrame) {
  Input input;
  input.beginFrame();
  input.mouseDown({10, 20});
  EXPECT_EQ(mouse(input), (MouseEdges{true, true, false}));
  EXPECT_EQ(input.mousePosition(), glm::vec2(10, 20));

  input.beginFrame();
  EXPECT_EQ(mouse(input), (MouseEdges{false, true, false}));
  input.mouseDown({11, 20});  // a second down while held is no new press
  EXPECT_EQ(mouse(input), (MouseEdges{false, true, false}));
  input.mouseMove({30, 40});
  EXPECT_EQ(input.mousePosition(), glm::vec2(30, 40));

  input.beginFrame();
  input.mouseUp({50, 60});
  EXPECT_EQ(mouse(input), (MouseEdges{false, false, true}));
  EXPECT_EQ(input.mousePosition(), glm::vec2(50, 60));

  input.beginFrame();
  EXPECT_EQ(mouse(input), (MouseEdges{false, false, false}));
  input.mouseUp({0, 0});  // a release without a press is no edge
  EXPECT_EQ(mouse(input), (MouseEdges{false, false, false}));
}

TEST(Input, PressAndReleaseInOneFrameGiveBothEdges) {
  Input input;
  input.beginFrame();
  input.mouseDown({1, 1});
  input.mouseUp({2, 2});
  // Held reads true although the button is up again, so code that polls it once a frame still sees
  // a quick click. The next beginFrame clears it.
  EXPECT_EQ(mouse(input), (MouseEdges{true, true, true}));
  input.beginFrame();
  EXPECT_EQ(mouse(input), (MouseEdges{false, false, false}));
}

TEST(Input, OnlyThePrimaryButtonIsTracked) {
  Input input;
  input.beginFrame();
  input.mouseDown({1, 1});
  // mouseDown takes no button number and counts as button 0. Other numbers, the negative one
  // included, must answer false and not mirror button 0.
  for (int button : {1, 2, -1}) {
    EXPECT_FALSE(input.getMouseButtonDown(button));
    EXPECT_FALSE(input.getMouseButton(button));
    EXPECT_FALSE(input.getMouseButtonUp(button));
  }
}

MouseEdges pad(const Input& input, PadButton b) {
  return {input.getPadButtonDown(b), input.getPadButton(b), input.getPadButtonUp(b)};
}

// The edges of one kind of button, keys or pad buttons, driven through `down` and `up`: `held`
// and `tapped` are pressed, `never` is left alone.
template <class Button>
void expectOwnEdges(void (Input::*down)(Button), void (Input::*up)(Button),
                    MouseEdges (*edges)(const Input&, Button), Button held, Button tapped,
                    Button never) {
  Input input;
  input.beginFrame();
  (input.*down)(held);
  (input.*down)(tapped);
  (input.*up)(tapped);
  EXPECT_EQ(edges(input, held), (MouseEdges{true, true, false}));
  EXPECT_EQ(edges(input, tapped), (MouseEdges{true, true, true}));
  EXPECT_EQ(edges(input, never), (MouseEdges{false, false, false}));

  input.beginFrame();
  (input.*down)(held);  // a repeated down while held (a key's auto-repeat) is no new press
  EXPECT_EQ(edges(input, held), (MouseEdges{false, true, false}));
  EXPECT_EQ(edges(input, tapped), (MouseEdges{false, false, false}));
  (input.*up)(held);
  (input.*down)(held);  // released and pressed again within one frame
  // The up in between makes this down count as a new press; without it the down would be a repeat,
  // as above. The button ends the frame held, which is why the up in the next frame still gives an
  // edge.
  EXPECT_EQ(edges(input, held), (MouseEdges{true, true, true}));

  input.beginFrame();
  (input.*up)(held);
  (input.*up)(never);  // never pressed
  EXPECT_EQ(edges(input, held), (MouseEdges{false, false, true}));
  EXPECT_EQ(edges(input, never), (MouseEdges{false, false, false}));
}

TEST(Input, KeysAndPadButtonsHaveTheirOwnEdges) {
  {
    // The trace names the kind of button in a failure, as both calls would fail at the same lines
    // of the shared body.
    SCOPED_TRACE("keys");
    expectOwnEdges(&Input::keyDown, &Input::keyUp, key, Key::Space, Key::Escape, Key::T);
  }
  {
    SCOPED_TRACE("pad buttons");
    expectOwnEdges(&Input::padDown, &Input::padUp, pad, PadButton::A, PadButton::Start,
                   PadButton::B);
  }
}

TEST(Input, PadButtonsAreNoKeysAndComeUpTogetherWhenThePadGoes) {
  Input input;
  input.beginFrame();
  input.padDown(PadButton::A);
  input.padDown(PadButton::Start);
  input.padUp(PadButton::Start);
  // Pad buttons and keys are apart: the pad's A is no Space, its Back no Escape.
  EXPECT_FALSE(input.getKey(Key::Space));

  input.beginFrame();
  input.padDown(PadButton::DpadLeft);
  EXPECT_EQ(pad(input, PadButton::A), (MouseEdges{false, true, false}));

  input.beginFrame();
  // Works as an up for the buttons still held, whichever frame they were pressed in: A in the
  // first, DpadLeft in the second.
  input.releasePadButtons();
  EXPECT_EQ(pad(input, PadButton::A), (MouseEdges{false, false, true}));
  EXPECT_EQ(pad(input, PadButton::DpadLeft), (MouseEdges{false, false, true}));
  EXPECT_EQ(pad(input, PadButton::Start), (MouseEdges{false, false, false}));  // was not held
  input.beginFrame();
  EXPECT_EQ(pad(input, PadButton::A), (MouseEdges{false, false, false}));
}

TEST(Input, TouchPhasesFollowTheFrames) {
  using P = TouchPhase;
  Input input;
  input.beginFrame();
  input.touchBegin(7, {100, 100});
  EXPECT_EQ(phases(input), (std::vector{P::Began}));

  input.beginFrame();
  EXPECT_EQ(phases(input), (std::vector{P::Stationary}));
  // Two moves in a frame give one Moved phase. From (100, 100), the steps (10, -5) and (10, -5)
  // add up to (20, -10), while the position is simply the last one.
  input.touchMove(7, {110, 95});
  input.touchMove(7, {120, 90});
  EXPECT_EQ(phases(input), (std::vector{P::Moved}));
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(120, 90));
  EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(20, -10));  // summed over the frame

  input.beginFrame();
  EXPECT_EQ(phases(input), (std::vector{P::Stationary}));
  EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0, 0));
  input.touchStationary(7, {120, 90});
  EXPECT_EQ(phases(input), (std::vector{P::Stationary}));

  input.beginFrame();
  // The ended touch stays listed for the rest of its frame so that its phase can be read; the next
  // beginFrame removes it.
  input.touchEnd(7, {121, 90});
  EXPECT_EQ(phases(input), (std::vector{P::Ended}));
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(121, 90));

  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, ATouchThatBeginsAndEndsInOneFrameShowsBothPhases) {
  using P = TouchPhase;
  Input input;
  input.beginFrame();
  // A touch shows one phase a frame, so the end must not overwrite Began: it is held back for the
  // second frame, and the touch is gone in the third. The position does not wait and is (7, 5) at
  // once.
  input.touchBegin(1, {5, 5});
  input.touchMove(1, {6, 5});
  input.touchEnd(1, {7, 5});
  input.touchMove(1, {9, 9});  // after its end: ignored
  EXPECT_EQ(phases(input), (std::vector{P::Began}));
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(7, 5));

  input.beginFrame();
  EXPECT_EQ(phases(input), (std::vector{P::Ended}));
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(7, 5));

  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);

  input.touchBegin(2, {1, 1});
  // A cancel in the frame of the begin is put off just as an end is.
  input.touchCancel(2, {1, 1});
  input.beginFrame();
  EXPECT_EQ(phases(input), (std::vector{P::Canceled}));
}

TEST(Input, TouchesKeepTheOrderTheirFingersWentDown) {
  using P = TouchPhase;
  Input input;
  input.beginFrame();
  input.touchBegin(3, {1, 1});
  input.touchBegin(1, {2, 2});
  input.touchBegin(2, {3, 3});
  input.beginFrame();
  input.touchCancel(1, {2, 2});
  input.touchMove(2, {4, 4});
  // The order is that of going down, not of the IDs, and a canceled touch keeps its place until
  // its frame is over.
  EXPECT_EQ(fingers(input), (std::vector{3, 1, 2}));
  EXPECT_EQ(phases(input), (std::vector{P::Stationary, P::Canceled, P::Moved}));

  input.beginFrame();
  // Finger 1 lost its place with the cancel, so on its return it goes behind finger 2.
  input.touchBegin(1, {5, 5});
  EXPECT_EQ(fingers(input), (std::vector{3, 2, 1}));
  EXPECT_EQ(phases(input), (std::vector{P::Stationary, P::Stationary, P::Began}));
}

TEST(Input, AFingerLiftedAndPutDownInOneFrameIsTwoTouches) {
  using P = TouchPhase;
  Input input;
  input.beginFrame();
  input.touchBegin(4, {1, 1});
  input.beginFrame();
  input.touchEnd(4, {1, 1});
  // Finger 4 is now listed twice, so within a frame an ID alone does not identify a touch. The old
  // touch began a frame earlier, so its end shows at once.
  input.touchBegin(4, {50, 50});
  input.touchMove(4, {60, 50});  // moves the new touch, not the ended one
  EXPECT_EQ(fingers(input), (std::vector{4, 4}));
  EXPECT_EQ(phases(input), (std::vector{P::Ended, P::Began}));
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(1, 1));
  EXPECT_EQ(input.getTouch(1).position, glm::vec2(60, 50));

  input.beginFrame();
  EXPECT_EQ(phases(input), (std::vector{P::Stationary}));
}

TEST(Input, EventsForUnknownFingersAreIgnored) {
  Input input;
  input.beginFrame();
  input.touchMove(9, {1, 1});
  input.touchStationary(9, {1, 1});
  input.touchEnd(9, {1, 1});
  input.touchCancel(9, {1, 1});
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, FingersBeyondCapacityAreLoggedAndIgnored) {
  LogCapture log;
  test::LogSettingsGuard quiet(false);
  Input input;
  input.beginFrame();
  // The bound is inclusive: with room for 10, fingers 0 to 10 go down and the eleventh is refused.
  for (int finger = 0; finger <= Input::kMaxTouches; ++finger) input.touchBegin(finger, {1, 1});
  EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"input: more than 10 fingers down; finger 10 "
                                                   "ignored"}));
  // Room comes back once a finger has left.
  input.touchEnd(0, {1, 1});
  // Two frames are needed: finger 0 began and ended in one frame, so the first beginFrame brings
  // its Ended phase and the second frees its place.
  input.beginFrame();
  input.beginFrame();
  input.touchBegin(10, {1, 1});
  EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
  EXPECT_EQ(input.getTouch(Input::kMaxTouches - 1).fingerId, 10);
}

}  // namespace
}  // namespace qm
