#include "run_interface/hud_controls.h"

namespace qm {

namespace {

void setActive(const Ref<GameObject>* object, bool on) {
  if (*object) (*object)->setActive(on);
}

void setActive(const Ref<TextMesh>* text, bool on) {
  if (*text) (*text)->gameObject().setActive(on);
}

}  // namespace

void HudControls::showPaused() const {
  setActive(pieces_.coinText, false);
  setActive(pieces_.distanceText, false);
  setActive(pieces_.leftGroup, false);
  setActive(pieces_.rightGroup, false);
  setActive(pieces_.countdown, false);
  setActive(pieces_.pauseButton, false);
  setActive(pieces_.shieldButton, false);
  setActive(pieces_.pauseMenu, true);
}

void HudControls::showPlaying() const {
  setActive(pieces_.coinText, true);
  setActive(pieces_.distanceText, true);
  setActive(pieces_.leftGroup, true);
  setActive(pieces_.rightGroup, true);
  setActive(pieces_.pauseMenu, false);
  setActive(pieces_.pauseButton, true);
  setActive(pieces_.shieldButton, true);
  // The countdown display comes back in the middle of its countdown and carries on; with none
  // running it waits at its hiding place out of view, so the next countdown can slide it in.
  setActive(pieces_.countdown, true);
}

void HudControls::hideForTheRunsEnd() const {
  setActive(pieces_.coinText, false);
  setActive(pieces_.distanceText, false);
  setActive(pieces_.pauseButton, false);
  setActive(pieces_.leftGroup, false);
  setActive(pieces_.rightGroup, false);
  setActive(pieces_.countdown, false);
  setActive(pieces_.shieldButton, false);
}

}  // namespace qm
