/*
 * Keeps posted work in a map sorted by due time, which one thread empties from the front, sleeping
 * until the earliest item is due. The mutex guards the map, the counter and the stop flag.
 * Stopping drops whatever still waits, then joins the thread.
 */
#include "platform/ads/threaded_ad_delivery.h"

namespace qm {

ThreadedAdDelivery::ThreadedAdDelivery()
    : start_(std::chrono::steady_clock::now()), thread_([this] { run(); }) {}

ThreadedAdDelivery::~ThreadedAdDelivery() { stop(); }

double ThreadedAdDelivery::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ThreadedAdDelivery::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (work_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto next = work_.begin();
    double wait = next->first.first - now();
    // Starts over after the sleep, because a post may have put an earlier item in front or stop()
    // may have emptied the map.
    if (wait > 0) {
      wake_.wait_for(lock, std::chrono::duration<double>(wait));
      continue;
    }
    std::function<void()> work = std::move(next->second);
    work_.erase(next);
    // Work runs without the lock: it posts more work.
    lock.unlock();
    work();
    lock.lock();
  }
}

void ThreadedAdDelivery::post(double due, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The counter breaks ties: two items due at 1.5 get the keys (1.5, 0) and (1.5, 1), so they
    // run in the order posted.
    work_.emplace(std::make_pair(due, nextWork_++), std::move(work));
  }
  wake_.notify_all();
}

std::size_t ThreadedAdDelivery::pending() const {
  std::lock_guard lock(mutex_);
  return work_.size();
}

void ThreadedAdDelivery::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    work_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

}  // namespace qm
