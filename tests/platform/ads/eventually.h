#pragma once
// Waiting in tests for what another thread does: polls a condition until it holds or a generous
// deadline passes (the deadline only bounds a failing test; passing tests return at once).
#include <chrono>
#include <thread>

namespace qm::test {

template <class Condition>
bool eventually(Condition condition,
                std::chrono::milliseconds deadline = std::chrono::milliseconds(10000)) {
  auto until = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Lets another thread have its say for a moment, for checks that something did not happen.
inline void settle(std::chrono::milliseconds time = std::chrono::milliseconds(50)) {
  std::this_thread::sleep_for(time);
}

}  // namespace qm::test
