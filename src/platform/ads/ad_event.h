#pragma once
// One event of an ad placement: handlers subscribe, the ad network raises it on its own thread.
// Subscribing, unsubscribing and raising are safe from any thread. A handler unsubscribed while
// the event is being raised on another thread may still be running (or about to run once) when
// reset() returns: whoever must not be called after its end guards its handlers with a
// CallbackGate (callback_gate.h) as well.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qm {

namespace detail {
struct AdSlotBase {
  std::atomic<bool> connected{true};
};
}  // namespace detail

// Keeps one handler subscribed while it lives (move-only); reset() or destruction unsubscribes.
class AdSubscription {
 public:
  AdSubscription() = default;
  explicit AdSubscription(std::shared_ptr<detail::AdSlotBase> slot) : slot_(std::move(slot)) {}
  AdSubscription(AdSubscription&&) noexcept = default;
  AdSubscription& operator=(AdSubscription&& other) noexcept {
    if (this != &other) {
      reset();
      slot_ = std::move(other.slot_);
    }
    return *this;
  }
  ~AdSubscription() { reset(); }

  void reset() {
    if (slot_) slot_->connected = false;
    slot_.reset();
  }
  bool connected() const { return slot_ && slot_->connected; }

 private:
  std::shared_ptr<detail::AdSlotBase> slot_;
};

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  [[nodiscard]] AdSubscription subscribe(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    std::lock_guard lock(mutex_);
    prune();
    slots_.push_back(slot);
    return AdSubscription(std::move(slot));
  }

  // Calls every subscribed handler, in subscription order, on the calling thread.
  void raise(const Args&... args) const {
    std::vector<std::shared_ptr<Slot>> slots;
    {
      std::lock_guard lock(mutex_);
      slots = slots_;
    }
    // Handlers run outside the lock: they may subscribe, unsubscribe or raise other events.
    for (const auto& slot : slots)
      if (slot->connected) slot->handler(args...);
  }

  std::size_t handlerCount() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& slot : slots_) count += slot->connected ? 1 : 0;
    return count;
  }

 private:
  struct Slot : detail::AdSlotBase {
    Handler handler;
  };
  void prune() {
    std::erase_if(slots_, [](const auto& slot) { return !slot->connected; });
  }

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace qm
