#pragma once
// Lets callbacks that run on another thread reach an object only while it lives. Each callback
// holds the gate by shared_ptr and enters it before touching the object; close(), called by the
// object as it goes, turns later entries away and waits for the callbacks inside to leave. The
// closed gate outlives the object in the callbacks that still hold it, so a late callback finds
// it closed instead of touching freed memory. Never close a gate from a callback inside it (that
// would wait for itself).
#include <condition_variable>
#include <mutex>

namespace qm {

class CallbackGate {
 public:
  class Pass {
   public:
    explicit Pass(CallbackGate* gate) : gate_(gate) {}
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass() {
      if (gate_) gate_->leave();
    }
    explicit operator bool() const { return gate_ != nullptr; }

   private:
    CallbackGate* gate_;
  };

  // A pass that reads true while the gate is open; the object may be used while it lives.
  [[nodiscard]] Pass enter() {
    std::lock_guard lock(mutex_);
    if (closed_) return Pass(nullptr);
    ++inside_;
    return Pass(this);
  }

  // Closes the gate and returns once no callback is inside.
  void close() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    empty_.wait(lock, [this] { return inside_ == 0; });
  }

  bool closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
  }

 private:
  void leave() {
    std::lock_guard lock(mutex_);
    if (--inside_ == 0) empty_.notify_all();
  }

  mutable std::mutex mutex_;
  std::condition_variable empty_;
  int inside_ = 0;
  bool closed_ = false;
};

}  // namespace qm
