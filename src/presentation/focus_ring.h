#pragma once
// Menus worked without a pointer: the arrow keys or a pad's d-pad move a visible ring between
// the scene's buttons, and Enter or the pad's A presses the button in the ring. The press is a
// primary press at the button's screen point, let go when Enter / A comes up, so the button
// behaves exactly as under a finger (pressed face and click on the press, its action on the
// release). The ring shows once a key or pad button is used and hides at the next touch or
// click; the first key after a touch only brings the ring up.
//
// A button can take the ring while a tap at its centre would reach it: active, on screen and not
// covered. When the one in the ring stops being so (its panel slid away, the pause menu closed),
// the first of `buttons` that can takes it, and keeps it until the player moves the ring. One per
// scene, reached through `Static`; the ring is a scene object with four side children named "Top",
// "Bottom", "Left" and "Right", and may have four rounded corners "TopLeft", "TopRight",
// "BottomRight" and "BottomLeft", all placed to frame each button.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "shared/singleton.h"

namespace qm {

class Input;

class FocusRing : public Behaviour {
  QM_CLASS(FocusRing)
 public:
  static inline Singleton<FocusRing> Static;

  Ref<Camera> Cam;                       // shows the buttons and takes their presses
  std::vector<Ref<GameObject>> buttons;  // first reachable one is where the ring starts
  Ref<GameObject> ring;
  float thickness = 0.12f;  // of the ring's band, world units
  float gap = 0.1f;         // between a button's edge and the ring

  void start() override;
  void update() override;
  void onDisable() override;

  // A panel opened over the others (a message with its own close button): the ring goes to
  // `firstButton` as soon as that can be reached, and when the panel closes, back to the button
  // that was in the ring when it opened. Closing a panel that slides the others away needs no
  // call: the ring goes back by itself to the button it lost to the panel.
  void panelOpened(GameObject& firstButton);
  void panelClosed();

  // The button in the ring, or nullptr while the ring is hidden.
  GameObject* focused() const { return shown_ ? focused_.get() : nullptr; }
  // Whether the keys or a pad were used last (rather than a finger or the mouse); kept across
  // scenes, as the player's hands are.
  static bool keysInUse();

  static void describe(ClassBuilder<FocusRing>& c);

 private:
  bool reachable(GameObject& button, glm::vec2& screenPoint) const;
  GameObject* firstReachable() const;
  // Where a ring that lost its button goes: a button asked for, else the one it lost, else the
  // first reachable.
  void settle();
  void move(glm::vec2 direction);
  void noteWhatWasUsed(const Input& in);
  void show(bool on);
  void frame(GameObject& button);

  Ref<GameObject> focused_;
  bool shown_ = false;
  bool settling_ = true;         // the ring follows the first reachable button until moved
  Ref<GameObject> wanted_;       // asked for by a panel, taken once it can be reached
  Ref<GameObject> returnTo_;     // the button the ring lost, taken again once reachable
  Ref<GameObject> panelOpener_;  // in the ring when the open panel opened
};

}  // namespace qm
