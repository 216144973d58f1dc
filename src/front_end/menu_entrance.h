#pragma once
// The main menu comes in as one piece: it starts `rise` units below its place and moves up into
// it over `duration` seconds, slowing to a stop without overshooting. Every button, the title
// and the read-outs travel together, so no two of them ever cross, and a button takes a tap
// wherever it is drawn, from the first frame it is on screen. The panel's own slides (to the
// store, the credits, the settings) take over from the entrance if the player is quick.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"

namespace qm {

class MenuEntrance : public Behaviour {
  QM_CLASS(MenuEntrance)
 public:
  float rise = 2.5f;      // world units below its place where the menu starts
  float duration = 0.4f;  // seconds of game time

  void onEnable() override;

  static void describe(ClassBuilder<MenuEntrance>& c) {
    c.field("rise", &MenuEntrance::rise);
    c.field("duration", &MenuEntrance::duration);
  }

 private:
  bool entered_ = false;  // once per scene: the panel is never switched off and on again
};

}  // namespace qm
