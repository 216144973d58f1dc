#pragma once
// The JUMP and ATTACK hint labels leave for good once the player knows the buttons: each
// button counts, in the settings store, the runs in which the player released a finger or the
// mouse on it (the keys leave the count alone, as they leave the hints alone), and once a
// button has been used in kRunsToLearn runs its hint no longer shows at the start of a run.
//   JumpButtonRuns, AttackButtonRuns   runs with a use of the button   absent: 0
#include <string_view>

#include "platform/core/ref.h"

namespace qm {

class GameObject;

class ControlHint {
 public:
  static constexpr int kRunsToLearn = 3;
  static constexpr std::string_view kJumpKey = "JumpButtonRuns";
  static constexpr std::string_view kAttackKey = "AttackButtonRuns";

  explicit ControlHint(std::string_view key) : key_(key) {}

  // At the run's start: hides the hint once it is learned.
  void atRunStart(const Ref<GameObject>& hint) const;
  // At every use of the button in a run: the first one counts this run.
  void used();

  bool learned() const;

 private:
  std::string_view key_;
  bool countedThisRun_ = false;
};

}  // namespace qm
