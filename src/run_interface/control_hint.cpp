#include "run_interface/control_hint.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace qm {

bool ControlHint::learned() const { return PlayerPrefs::GetInt(key_, 0) >= kRunsToLearn; }

void ControlHint::atRunStart(const Ref<GameObject>& hint) const {
  if (hint && learned()) hint->setActive(false);
}

void ControlHint::used() {
  if (countedThisRun_) return;
  countedThisRun_ = true;
  int runs = PlayerPrefs::GetInt(key_, 0);
  // Counting stops once the hint is learned, so the number never runs away.
  if (runs < kRunsToLearn) PlayerPrefs::SetInt(key_, runs + 1);
}

}  // namespace qm
