#include "platform/core/scheduler.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/real_text.h"
#include "platform/core/runtime.h"

namespace qm {

namespace {
// Frame times are sums of binary fractions; a schedule due "at 0.5 s" must fire in the frame
// whose clock reads 0.49999999.
constexpr double kDueTolerance = 1e-6;
// One frame fires a repeating entry at most this many times; a period far shorter than a frame
// then lags behind the clock rather than stalling the frame.
constexpr int kMaxRoundsPerFrame = 1000;

template <class Real>
std::string shortest(Real value) {
  return shortestText(value);
}

// A period so small next to the due time that adding it leaves the time unchanged would fire
// for ever without the clock ever passing it.
bool advances(double due, double period) { return period <= 0.0 || due + period > due; }

void logStuck(const Behaviour& target, const Op& op, double due, double period) {
  logLine(std::string(target.typeName()) + "." + op.name + " repeats every " +
          shortest(static_cast<float>(period)) + " s, too little to move on from " + shortest(due) +
          " s; it is not scheduled");
}
}  // namespace

Scheduler::Scheduler() {
  entries_.reserve(256);
  due_.reserve(256);
}

void Scheduler::schedule(Behaviour& target, const Op& op, double due, double period) {
  if (!advances(due, period)) return logStuck(target, op, due, period);
  entries_.push_back(Entry{due, period, nextOrder_++, Ref<Behaviour>(target), {}, &op});
}

void Scheduler::scheduleDestroy(GameObject& object, double due) {
  entries_.push_back(Entry{due, 0.0, nextOrder_++, {}, Ref<GameObject>(object), nullptr});
}

void Scheduler::runDue(double now) {
  // Take out everything due, fire it in time order, put repeating ones back. Entries made while
  // firing land in entries_ and wait for their own time.
  for (int round = 0; round < kMaxRoundsPerFrame; ++round) {
    due_.clear();
    std::erase_if(entries_, [&](Entry& e) {
      bool gone = e.op ? e.target.empty() : e.destroyTarget.empty();
      if (gone) return true;
      if (e.due > now + kDueTolerance) return false;
      due_.push_back(e);
      return true;
    });
    if (due_.empty()) return;
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Entry& entry : due_) {
      if (!entry.op) {
        if (GameObject* object = entry.destroyTarget.get())
          Runtime::current().world().destroy(*object);
        continue;
      }
      Behaviour* target = entry.target.get();
      if (!target) continue;
      entry.op->call(*target, {});
      if (entry.period > 0.0 && entry.target) {
        if (!advances(entry.due, entry.period)) {
          logStuck(*target, *entry.op, entry.due, entry.period);
          continue;
        }
        entry.due += entry.period;
        entry.order = nextOrder_++;
        entries_.push_back(entry);
      }
    }
    // A repeating entry put back may already be due again (one long frame); loop for it.
  }
}

}  // namespace qm
