#pragma once
// Ad network work without a thread: advanceTo() moves the clock and runs, on the calling
// thread, everything that has come due, in due order (work posted meanwhile that is due too runs
// in the same call). The ad system advances it to the game's unscaled clock at the start of
// every frame, so that a headless run delivers the same events at the same frames every time.
#include <map>
#include <mutex>
#include <utility>

#include "platform/ads/ad_delivery.h"

namespace qm {

class ClockedAdDelivery final : public AdDelivery {
 public:
  double now() const override;
  void post(double due, std::function<void()> work) override;
  std::size_t pending() const override;
  void stop() override;

  // `time` earlier than now() leaves the clock where it is.
  void advanceTo(double time);

 private:
  mutable std::mutex mutex_;  // posts may still come from any thread
  double now_ = 0.0;
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> work_;
  std::uint64_t nextWork_ = 0;
  bool stopped_ = false;
};

}  // namespace qm
