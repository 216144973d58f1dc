#include "run_interface/control_hint.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace qm {

bool ControlHint::learned() const { return PlayerPrefs::GetInt(key_, 0) >= kRunsToLearn; }

void ControlHint::atRunStart(const Ref<GameObject>& hint) const {
  if (hint && learned()) hint->setActive(false);
}

void ControlHint::used() {
  if (countedThisRun_) return;
  countedThisRun_ = true;
  // Counting stops once the hint is learned, so the number never runs away.
  PlayerPrefs::Update([key = std::string(key_)](PrefsEdit& prefs) {
    int runs = prefs.getInt(key, 0);
    if (runs >= kRunsToLearn) return false;
    prefs.setInt(key, runs + 1);
    return true;
  });
}

}  // namespace qm
