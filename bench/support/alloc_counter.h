#pragma once
// Counts heap allocations made by this process (the bench binary replaces global operator new),
// so a benchmark can show that a steady frame allocates nothing:
//   AllocationCounter count;  ... work ...  state.counters["allocs"] = count.allocations();
#include <atomic>
#include <cstdint>

namespace qm::bench {

std::uint64_t allocationsSoFar();

class AllocationCounter {
 public:
  AllocationCounter() : start_(allocationsSoFar()) {}
  std::uint64_t allocations() const { return allocationsSoFar() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace qm::bench
