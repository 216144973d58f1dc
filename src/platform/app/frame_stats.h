#pragma once
// Per-frame CPU time of whole frames, the peak number of live objects, and peak memory, printed
// as one JSON line by --stats. Recording a frame does not allocate once capacity is reserved.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class FrameStats {
 public:
  explicit FrameStats(std::size_t expectedFrames = 0);
  void record(std::int64_t microseconds, std::size_t liveObjects);
  // {"frames":N,"frame_us":{"p50":..,"p99":..,"max":..},"max_objects":N,"peak_rss_kb":N}
  std::string jsonLine() const;
  static long peakResidentKilobytes();

 private:
  std::vector<std::int64_t> micros_;
  std::size_t maxObjects_ = 0;
};

}  // namespace qm
