#include "platform/app/frame_stats.h"

namespace qm {

namespace {
constexpr long kWasmPageKb = 64;
}

// A page's memory is its WebAssembly memory: it only grows, so now and the peak are the same.
long FrameStats::peakResidentKilobytes() { return residentKilobytes(); }

long FrameStats::residentKilobytes() {
  return static_cast<long>(__builtin_wasm_memory_size(0)) * kWasmPageKb;
}

}  // namespace qm
