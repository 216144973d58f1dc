#include "platform/app/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace qm {

FrameStats::FrameStats(std::size_t expectedFrames) {
  micros_.reserve(std::max<std::size_t>(expectedFrames, 1 << 16));
}

void FrameStats::record(std::int64_t microseconds, std::size_t liveObjects) {
  micros_.push_back(microseconds);
  maxObjects_ = std::max(maxObjects_, liveObjects);
}

long FrameStats::peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string FrameStats::jsonLine() const {
  std::vector<std::int64_t> sorted = micros_;
  std::sort(sorted.begin(), sorted.end());
  auto percentile = [&](double p) -> std::int64_t {
    if (sorted.empty()) return 0;
    auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
  };
  nlohmann::json j;
  j["frames"] = micros_.size();
  j["frame_us"] = {{"p50", percentile(0.50)},
                   {"p99", percentile(0.99)},
                   {"max", sorted.empty() ? 0 : sorted.back()}};
  j["max_objects"] = maxObjects_;
  j["peak_rss_kb"] = peakResidentKilobytes();
  return j.dump();
}

}  // namespace qm
