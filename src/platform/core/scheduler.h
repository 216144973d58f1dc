#pragma once
// Schedules on the game clock: run an operation once after a delay, or after a delay and then
// every period. They are never cancelled; one whose behaviour's object is gone is dropped.
// Due entries fire in time order (ties in the order they were made); a repeating entry that fell
// behind in one long frame fires once per period it missed, up to 1000 times a frame (beyond
// that it lags). A period too small to move its due time on is refused with a log line.
#include <cstdint>
#include <vector>

#include "platform/core/ref.h"

namespace qm {

class Behaviour;
class GameObject;
struct Op;

class Scheduler {
 public:
  Scheduler();
  void schedule(Behaviour& target, const Op& op, double due, double period);
  void scheduleDestroy(GameObject& object, double due);
  // Fires everything due at game time `now`.
  void runDue(double now);
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    double due;
    double period;  // <= 0: once
    std::uint64_t order;
    Ref<Behaviour> target;
    Ref<GameObject> destroyTarget;
    const Op* op;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> due_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace qm
