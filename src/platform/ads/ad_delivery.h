#pragma once
// Where and when the simulated ad network's work runs: the ends of loads and the raising of
// events. This is the one place that knows about threads. Two back ends:
//   ThreadedAdDelivery (threaded_ad_delivery.h)  a thread of its own on the steady clock, as an
//                                                SDK raises its events (the desktop window);
//   ClockedAdDelivery (clocked_ad_delivery.h)    no thread: the owner advances its clock and the
//                                                due work runs on the owner's thread (headless
//                                                runs on the game's unscaled clock, so they replay
//                                                exactly; builds without threads).
#include <cstddef>
#include <functional>

namespace qm {

class AdDelivery {
 public:
  virtual ~AdDelivery() = default;

  // Seconds on the delivery's clock.
  virtual double now() const = 0;
  // Runs `work` once the clock has reached `due`; work due at the same time runs in the order it
  // was posted. Safe from any thread, including from inside running work.
  virtual void post(double due, std::function<void()> work) = 0;
  // Work posted and not run yet.
  virtual std::size_t pending() const = 0;
  // Drops the work not run yet and returns once none is running; nothing runs afterwards. Not
  // from inside running work.
  virtual void stop() = 0;
};

}  // namespace qm
