#pragma once
// Counts heap allocations made by this process (the bench binary replaces global operator new),
// so a benchmark can show that a steady frame allocates nothing:
//   AllocationCounter count;  ... work ...  state.counters["allocs"] = count.allocations();
// or, for a figure per iteration, count.per(state.iterations()).
#include <atomic>
#include <cstdint>

namespace qm::bench {

std::uint64_t allocationsSoFar();

class AllocationCounter {
 public:
  AllocationCounter() : start_(allocationsSoFar()) {}
  std::uint64_t allocations() const { return allocationsSoFar() - start_; }
  // The allocations so far, shared out over `iterations` (of a benchmark loop: frames, copies).
  double per(std::int64_t iterations) const {
    return static_cast<double>(allocations()) / static_cast<double>(iterations);
  }

 private:
  std::uint64_t start_;
};

}  // namespace qm::bench
