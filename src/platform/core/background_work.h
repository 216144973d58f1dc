#pragma once
// Work that is worth a thread of its own where the target has threads. Where it has none (the
// browser build, which runs without the cross-origin headers shared memory needs) the same
// future runs its work on the calling thread when its result is first taken, so callers keep
// one code path: start, ask whether it is ready, take it.
#include <chrono>
#include <future>
#include <utility>

namespace qm {

// Whether this build may start threads (one answer per target, fixed at build time).
bool backgroundThreadsAvailable();

// Starts `work` on a thread of its own, or defers it to the first get() without threads.
template <class Work>
auto startBackground(Work&& work) {
  return std::async(backgroundThreadsAvailable() ? std::launch::async : std::launch::deferred,
                    std::forward<Work>(work));
}

// True when get() will not wait for another thread: the work has finished, or it is deferred
// and get() runs it right here.
template <class T>
bool backgroundReady(const std::future<T>& pending) {
  return pending.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace qm
