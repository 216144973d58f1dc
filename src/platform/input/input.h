#pragma once
// The input state that behaviours read during a frame: touches, the primary pointer button and
// the keys the game uses. A back end (SDL or a script) calls beginFrame() once at the start of a
// frame and then feeds that frame's events; behaviours see the result unchanged for the rest of
// the frame. Screen points are pixels with the origin at the bottom-left of the screen.
// Input owns its touch storage (fixed capacity): a frame allocates nothing.
#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <span>

namespace qm {

// The phone's Back key arrives as Escape; P pauses a run. The arrows and Enter move and press the
// focus in menus.
enum class Key {
  Space,
  E,
  T,
  Escape,
  P,
  Up,
  Down,
  Left,
  Right,
  Enter,
};
inline constexpr std::size_t kKeyCount = 10;

// The buttons of a game controller, laid out as SDL's game-controller API names them (A is the
// bottom face button, whatever the pad prints on it).
enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Misc1,
  Paddle1,
  Paddle2,
  Paddle3,
  Paddle4,
  Touchpad,
};
inline constexpr std::size_t kPadButtonCount = 21;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels
  glm::vec2 deltaPosition{0.0f};  // pixels moved during this frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // More simultaneous fingers than any phone reports; a further finger is logged and ignored.
  static constexpr int kMaxTouches = 10;

  // ---- Behaviour side: stable for the whole frame.

  // Touches in the order their fingers went down. A touch that ended (or was cancelled) stays in
  // the list, in phase Ended (Canceled), for the frame of its end and leaves at the next frame.
  int touchCount() const { return count_; }
  const Touch& getTouch(int index) const;  // 0 <= index < touchCount()
  std::span<const Touch> touches() const { return {touches_.data(), std::size_t(count_)}; }

  // Only button 0 (the primary button) is tracked; other buttons always read false.
  // Down/Up are this frame's edges; a press and a release within one frame give both.
  // getMouseButton is true while held, and in the frame of a press even if released again in it.
  bool getMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
  bool getMouseButton(int button) const { return button == 0 && (mouseHeld_ || mouseDown_); }
  bool getMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
  glm::vec2 mousePosition() const { return mousePosition_; }

  // Same rules as the mouse button, per key. A key-down while already held (auto-repeat) is no
  // new press.
  bool getKeyDown(Key key) const { return keys_[index(key)].down; }
  bool getKey(Key key) const;
  bool getKeyUp(Key key) const { return keys_[index(key)].up; }

  // Whether the player is with the app (its window has the focus and it is in the foreground).
  // The edges compare the end of this frame's events with their start, so a focus that flickers
  // away and back within one frame's events is no edge.
  bool appAway() const { return away_; }
  bool appWentAway() const { return away_ && !awayAtFrameStart_; }
  bool appCameBack() const { return !away_ && awayAtFrameStart_; }

  // Game-controller buttons, with the rules of the keys. Every pad plugged in counts as one.
  bool getPadButtonDown(PadButton button) const { return pad_[index(button)].down; }
  bool getPadButton(PadButton button) const;
  bool getPadButtonUp(PadButton button) const { return pad_[index(button)].up; }

  // Hides what happened in this frame from every later reader: no press, release or key edge,
  // and the touches that began or ended in it read as cancelled (a finger that went down now is
  // ignored until it lifts), pad buttons included. For an overlay that takes the whole screen's
  // input.
  void swallowFrame();

  // ---- Back-end side.

  // Starts a frame: clears the edges of the previous one; Ended and Canceled touches leave the
  // list; Began and Moved touches become Stationary (delta zero).
  void beginFrame();

  void keyDown(Key key);
  void keyUp(Key key);

  // The app's presence changed (fed by the app's focus tracking).
  void setAppAway(bool away) { away_ = away; }

  void padDown(PadButton button);
  void padUp(PadButton button);
  // Every pad button still held comes up (the last pad was unplugged, or the app lost the focus
  // and the releases will not arrive).
  void releasePadButtons();

  void mouseDown(glm::vec2 position);
  void mouseUp(glm::vec2 position);
  void mouseMove(glm::vec2 position);

  // Events for a finger that is not down (move, stationary, end, cancel) are ignored. A touch that
  // begins and ends within one frame reads Began in that frame and Ended in the next, so that
  // both its press and its release are seen. A begin for a finger that is already down restarts
  // that touch at the new point.
  void touchBegin(int finger, glm::vec2 position);
  void touchMove(int finger, glm::vec2 position);
  void touchStationary(int finger, glm::vec2 position);
  void touchEnd(int finger, glm::vec2 position);
  void touchCancel(int finger, glm::vec2 position);

  // Hides from the behaviours, for this frame, input that something over the game owns (a key or
  // finger that closed an ad): it reads as not held, not pressed and not released. Whoever hides
  // keeps the true state and puts it back before the next beginFrame().
  void forgetKey(Key key) { keys_[index(key)] = KeyState{}; }
  void forgetMouseButton() { mouseHeld_ = mouseDown_ = mouseUp_ = false; }
  void forgetPadButton(PadButton button) { pad_[index(button)] = KeyState{}; }
  void forgetTouch(int finger);

 private:
  struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
  };

  // A touch's end that arrived in the frame it began; applied at the next beginFrame().
  enum class PendingEnd { None, Ended, Canceled };

  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t index(PadButton button) { return static_cast<std::size_t>(button); }
  static void press(KeyState& state);
  static void release(KeyState& state);
  Touch* liveTouch(int finger);
  void moveTouch(Touch& touch, glm::vec2 position);
  void finishTouch(int finger, glm::vec2 position, TouchPhase phase);

  std::array<Touch, kMaxTouches> touches_{};
  std::array<PendingEnd, kMaxTouches> pendingEnds_{};
  int count_ = 0;

  bool mouseHeld_ = false;
  bool mouseDown_ = false;
  bool mouseUp_ = false;
  glm::vec2 mousePosition_{0.0f};

  std::array<KeyState, kKeyCount> keys_{};

  bool away_ = false;
  bool awayAtFrameStart_ = false;

  std::array<KeyState, kPadButtonCount> pad_{};
};

}  // namespace qm
