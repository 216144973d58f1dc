#pragma once
// Samples every playing Animation once a frame, after the schedules, by the game clock's frame
// time. Animations enter the list while enabled on an active object; the system owns none.
#include <vector>

#include "platform/core/subsystem.h"

namespace qm {

class Animation;

class AnimationSystem final : public Subsystem {
 public:
  void afterSchedules(Runtime& runtime) override;

  void add(Animation& animation);
  void remove(Animation& animation);
  std::size_t size() const { return animations_.size(); }

  // The running engine's animation system, or nullptr.
  static AnimationSystem* current();

 private:
  std::vector<Animation*> animations_;  // in the order they became enabled
};

}  // namespace qm
