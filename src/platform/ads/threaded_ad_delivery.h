#pragma once
// Ad network work on a thread of its own, due on the steady clock (seconds since the delivery
// was made). The destructor stops the thread.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/ads/ad_delivery.h"

namespace qm {

class ThreadedAdDelivery final : public AdDelivery {
 public:
  ThreadedAdDelivery();
  ~ThreadedAdDelivery() override;

  double now() const override;
  void post(double due, std::function<void()> work) override;
  std::size_t pending() const override;
  void stop() override;

 private:
  void run();

  const std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> work_;
  std::uint64_t nextWork_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace qm
