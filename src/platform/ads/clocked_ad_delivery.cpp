/*
 * Keeps posted work in a map ordered by due time and then by posting number, so work due at the
 * same moment runs in the order it was posted.
 */
#include "platform/ads/clocked_ad_delivery.h"

#include <algorithm>

namespace qm {

double ClockedAdDelivery::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void ClockedAdDelivery::post(double due, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  work_.emplace(std::make_pair(due, nextWork_++), std::move(work));
}

std::size_t ClockedAdDelivery::pending() const {
  std::lock_guard lock(mutex_);
  return work_.size();
}

void ClockedAdDelivery::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  work_.clear();
}

void ClockedAdDelivery::advanceTo(double time) {
  std::unique_lock lock(mutex_);
  now_ = std::max(now_, time);
  while (!work_.empty() && work_.begin()->first.first <= now_) {
    std::function<void()> work = std::move(work_.begin()->second);
    work_.erase(work_.begin());
    // Work runs unlocked because it may post more or stop the delivery; the loop then looks at the
    // map afresh.
    lock.unlock();
    work();
    lock.lock();
  }
}

}  // namespace qm
