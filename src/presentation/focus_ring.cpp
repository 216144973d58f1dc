#include "presentation/focus_ring.h"

#include <array>
#include <limits>
#include <optional>

#include "platform/ads/ad_system.h"
#include "platform/core/subsystem.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace qm {

namespace {

// A primary press has to be in the frame's input before the behaviours read it, so the ring's
// press goes in at the start of the frame after Enter / A went down, and comes up at the start
// of the frame after it came up (at the earliest the frame after the press).
// The ads may already have taken this frame's input when the press goes in: it then goes into
// the true input, which they own, never into the game's view. A press that finds a full-screen
// ad over the game was meant for what the ad now hides and is dropped; one that finds the ads
// still owning keys or fingers after an ad waits until they let go. A press already down when
// an ad opened is the ad's until released, as a finger's would be.
class FocusPress final : public Subsystem {
 public:
  void press(glm::vec2 at) {
    pressAt_ = at;
    releaseWanted_ = false;
  }
  void release() { releaseWanted_ = true; }
  // The primary press of this frame is the ring's own, not a click.
  bool pressedThisFrame() const { return pressedThisFrame_; }
  // Whether the keys or a pad were used last; kept here, with the engine, across scenes.
  bool keysInUse = false;

  explicit FocusPress(Input& input) : input_(input) {}

  void beforeFrame(Runtime& runtime) override {
    pressedThisFrame_ = false;
    AdSystem* ads = runtime.subsystem<AdSystem>();
    Input& in = ads ? ads->trueInput() : input_;
    if (ads && ads->coversGame()) pressAt_.reset();
    // The ring's update may not see Enter / A come up (an ad hides it from the game): the true
    // input says when they are let go.
    const bool activateHeld = in.getKey(Key::Enter) || in.getPadButton(PadButton::A);
    if (down_ && (releaseWanted_ || !activateHeld)) {
      in.mouseUp(*down_);
      down_.reset();
      releaseWanted_ = false;
    }
    if (pressAt_ && !down_ && !(ads && ads->holdsInput())) {
      in.mouseDown(*pressAt_);
      down_ = pressAt_;
      pressAt_.reset();
      pressedThisFrame_ = true;
    }
  }

 private:
  Input& input_;  // the engine's
  std::optional<glm::vec2> pressAt_, down_;
  bool releaseWanted_ = false;
  bool pressedThisFrame_ = false;
};

FocusPress& focusPress() {
  Engine& engine = Engine::current();
  if (FocusPress* existing = engine.subsystem<FocusPress>()) return *existing;
  return engine.addSubsystem<FocusPress>(engine.input());
}

struct Step {
  Key key;
  PadButton pad;
  glm::vec2 direction;  // on screen, y up
};
constexpr std::array<Step, 4> kSteps{{
    {Key::Up, PadButton::DpadUp, {0, 1}},
    {Key::Down, PadButton::DpadDown, {0, -1}},
    {Key::Left, PadButton::DpadLeft, {-1, 0}},
    {Key::Right, PadButton::DpadRight, {1, 0}},
}};

bool activateWentDown(const Input& in) {
  return in.getKeyDown(Key::Enter) || in.getPadButtonDown(PadButton::A);
}

bool activateCameUp(const Input& in) {
  return in.getKeyUp(Key::Enter) || in.getPadButtonUp(PadButton::A);
}

bool anyPadButtonDown(const Input& in) {
  for (std::size_t b = 0; b < kPadButtonCount; ++b)
    if (in.getPadButtonDown(static_cast<PadButton>(b))) return true;
  return false;
}

// How far a button lies in `direction` from `from`: off to the side counts double, and anything
// not ahead, or so far aside that it lies more across than ahead (beyond about 70 degrees), is
// out, so "up" never jumps to the far corner of the screen.
float stepCost(glm::vec2 from, glm::vec2 to, glm::vec2 direction) {
  glm::vec2 offset = to - from;
  float ahead = glm::dot(offset, direction);
  float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
  if (ahead <= 1.0f || aside > 3.0f * ahead) return std::numeric_limits<float>::infinity();
  return ahead + 2.0f * aside;
}

}  // namespace

void FocusRing::describe(ClassBuilder<FocusRing>& c) {
  c.field("Cam", &FocusRing::Cam).setRequired(true);
  c.field("buttons", &FocusRing::buttons);
  c.field("ring", &FocusRing::ring).setRequired(true);
  c.field("thickness", &FocusRing::thickness);
  c.field("gap", &FocusRing::gap);
}

void FocusRing::start() {
  Static = this;
  focusPress();
  show(false);
}

void FocusRing::onDisable() { show(false); }

bool FocusRing::keysInUse() { return focusPress().keysInUse; }

void FocusRing::update() {
  const Input& in = input();
  const bool wasShown = shown_;
  // Let go whatever became of the ring meanwhile: a press must not stay down.
  if (activateCameUp(in)) focusPress().release();
  noteWhatWasUsed(in);
  if (!keysInUse()) {
    show(false);
    return;
  }
  glm::vec2 point;
  // Once the ring has lost its button it keeps to the first reachable one until the player moves
  // it: while panels slide, whatever comes on screen first is not where it belongs. The button it
  // lost is where it goes back to once that can be reached again (the panel it opened closed).
  if (!focused_ || !reachable(*focused_, point)) {
    if (focused_ && !returnTo_) returnTo_ = focused_;
    settling_ = true;
  }
  if (settling_) settle();
  show(focused_ != nullptr);
  if (!shown_) return;
  // Brought up by this very key: it shows where the ring is before anything moves or presses.
  if (wasShown) {
    for (const Step& step : kSteps)
      if (in.getKeyDown(step.key) || in.getPadButtonDown(step.pad)) {
        settling_ = false;
        move(step.direction);
      }
    if (activateWentDown(in) && reachable(*focused_, point)) focusPress().press(point);
  }
  frame(*focused_);
}

void FocusRing::noteWhatWasUsed(const Input& in) {
  bool keys = anyPadButtonDown(in) || activateWentDown(in);
  for (const Step& step : kSteps) keys = keys || in.getKeyDown(step.key);
  FocusPress& press = focusPress();
  if (keys) press.keysInUse = true;
  bool pointer = in.getMouseButtonDown(0) && !press.pressedThisFrame();
  for (const Touch& touch : in.touches()) pointer = pointer || touch.phase == TouchPhase::Began;
  if (pointer && !keys) press.keysInUse = false;
}

bool FocusRing::reachable(GameObject& button, glm::vec2& screenPoint) const {
  if (!Cam || !button.activeInHierarchy()) return false;
  glm::vec3 onScreen = Cam->worldToScreenPoint(button.transform().position());
  screenPoint = {onScreen.x, onScreen.y};
  const glm::vec2 screen(Screen::width(), Screen::height());
  if (screenPoint.x < 0 || screenPoint.y < 0 || screenPoint.x > screen.x ||
      screenPoint.y > screen.y)
    return false;
  RaycastHit hit;
  return Physics::pick(*Cam, screenPoint, hit) && hit.collider &&
         &hit.collider->gameObject() == &button;
}

void FocusRing::settle() {
  glm::vec2 point;
  for (Ref<GameObject>* preferred : {&wanted_, &returnTo_})
    if (GameObject* button = preferred->get(); button && reachable(*button, point)) {
      focused_ = button;
      *preferred = nullptr;
      settling_ = false;
      return;
    }
  focused_ = firstReachable();
}

void FocusRing::panelOpened(GameObject& firstButton) {
  panelOpener_ = focused_;
  wanted_ = &firstButton;
  settling_ = true;
}

void FocusRing::panelClosed() {
  wanted_ = panelOpener_;
  panelOpener_ = nullptr;
  settling_ = true;
}

GameObject* FocusRing::firstReachable() const {
  glm::vec2 point;
  for (const Ref<GameObject>& button : buttons)
    if (GameObject* candidate = button.get(); candidate && reachable(*candidate, point))
      return candidate;
  return nullptr;
}

void FocusRing::move(glm::vec2 direction) {
  glm::vec2 from;
  if (!focused_ || !reachable(*focused_, from)) return;
  GameObject* best = nullptr;
  float bestCost = std::numeric_limits<float>::infinity();
  for (const Ref<GameObject>& button : buttons) {
    GameObject* candidate = button.get();
    glm::vec2 at;
    if (!candidate || candidate == focused_.get() || !reachable(*candidate, at)) continue;
    float cost = stepCost(from, at, direction);
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  if (best) focused_ = best;
}

void FocusRing::show(bool on) {
  shown_ = on;
  if (ring && ring->activeSelf() != on) ring->setActive(on);
}

void FocusRing::frame(GameObject& button) {
  if (!ring) return;
  const glm::vec3 centre = button.transform().position();
  const glm::vec3 size = glm::abs(button.transform().lossyScale());
  // In front of the button, towards the camera.
  ring->transform().setPosition({centre.x, centre.y, centre.z - 0.05f});
  // The band runs round the button `gap` off its edges. Each side's picture has the band's outer
  // edge at its top, so the sides are turned to face outwards; with corner pieces the sides stop
  // where the corners begin, each corner twice the band's width across.
  const float t = thickness;
  const float w = size.x + 2.0f * gap;
  const float h = size.y + 2.0f * gap;
  const float outerW = w + 2.0f * t;
  const float outerH = h + 2.0f * t;
  const bool rounded = ring->transform().find("TopLeft") != nullptr;
  const float c = rounded ? 2.0f * t : 0.0f;
  struct Piece {
    const char* name;
    glm::vec3 position, scale;
    float turn;  // degrees about z
  };
  const std::array<Piece, 8> pieces{{
      {"Top", {0, (h + t) / 2, 0}, {outerW - 2 * c, t, 1}, 0},
      {"Bottom", {0, -(h + t) / 2, 0}, {outerW - 2 * c, t, 1}, 180},
      {"Left", {-(w + t) / 2, 0, 0}, {outerH - 2 * c, t, 1}, 90},
      {"Right", {(w + t) / 2, 0, 0}, {outerH - 2 * c, t, 1}, -90},
      {"TopLeft", {(c - outerW) / 2, (outerH - c) / 2, 0}, {c, c, 1}, 0},
      {"TopRight", {(outerW - c) / 2, (outerH - c) / 2, 0}, {c, c, 1}, -90},
      {"BottomRight", {(outerW - c) / 2, (c - outerH) / 2, 0}, {c, c, 1}, 180},
      {"BottomLeft", {(c - outerW) / 2, (c - outerH) / 2, 0}, {c, c, 1}, 90},
  }};
  for (const Piece& piece : pieces)
    if (Transform* part = ring->transform().find(piece.name)) {
      part->setLocalPosition(piece.position);
      part->setLocalScale(piece.scale);
      part->setLocalEulerAngles({0.0f, 0.0f, piece.turn});
    }
}

}  // namespace qm
