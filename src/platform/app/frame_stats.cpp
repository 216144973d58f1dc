#include "platform/app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace qm {

namespace {
// Frame times below this many microseconds each have a bucket of their own; longer ones share
// buckets of kCoarseWidth, and the last bucket takes everything beyond (the maximum is kept
// exactly anyway).
constexpr std::int64_t kExactBelow = 1 << 16;
constexpr std::int64_t kCoarseWidth = 1024;
constexpr std::size_t kCoarseBuckets = 4096;
// Sample lists are reserved for a day of frames at least and a week at most; a longer run grows
// its list once in a long while.
constexpr std::size_t kMinSamples = 1440, kMaxReservedSamples = 7 * 1440;
}  // namespace

FrameStats::FrameStats(std::size_t expectedFrames) {
  // Zeroed now rather than only reserved: pages touched as the run fills them would show up as
  // memory growth in the very samples taken to look for growth.
  counts_.assign(static_cast<std::size_t>(kExactBelow) + kCoarseBuckets, 0);
  samples_.reserve(std::clamp(expectedFrames / kSampleEvery + 1, kMinSamples, kMaxReservedSamples));
}

std::size_t FrameStats::bucketOf(std::int64_t microseconds) {
  if (microseconds < kExactBelow)
    return static_cast<std::size_t>(std::max<std::int64_t>(microseconds, 0));
  auto coarse = static_cast<std::size_t>((microseconds - kExactBelow) / kCoarseWidth);
  return static_cast<std::size_t>(kExactBelow) + std::min(coarse, kCoarseBuckets - 1);
}

std::int64_t FrameStats::bucketValue(std::size_t bucket) const {
  if (bucket < static_cast<std::size_t>(kExactBelow)) return static_cast<std::int64_t>(bucket);
  // A shared bucket reads as its top, never above the longest frame seen.
  auto coarse = static_cast<std::int64_t>(bucket) - kExactBelow;
  return std::min(kExactBelow + (coarse + 1) * kCoarseWidth - 1, maxMicros_);
}

void FrameStats::record(std::int64_t microseconds, std::size_t liveObjects) {
  ++counts_[bucketOf(microseconds)];
  ++frames_;
  maxMicros_ = std::max(maxMicros_, microseconds);
  maxObjects_ = std::max(maxObjects_, liveObjects);
  if (frames_ % kSampleEvery == 0) samples_.push_back({residentKilobytes(), liveObjects});
}

std::int64_t FrameStats::percentile(double p) const {
  if (frames_ == 0) return 0;
  // The frame at this rank in sorted order, as if every time had been kept.
  auto rank = static_cast<std::uint64_t>(std::llround(p * static_cast<double>(frames_ - 1)));
  std::uint64_t seen = 0;
  for (std::size_t bucket = 0; bucket < counts_.size(); ++bucket) {
    seen += counts_[bucket];
    if (seen > rank) return bucketValue(bucket);
  }
  return maxMicros_;
}

std::string FrameStats::jsonLine() const {
  nlohmann::json j;
  j["frames"] = frames_;
  j["frame_us"] = {{"p50", percentile(0.50)}, {"p99", percentile(0.99)}, {"max", maxMicros_}};
  j["max_objects"] = maxObjects_;
  j["peak_rss_kb"] = peakResidentKilobytes();
  j["sample_every"] = kSampleEvery;
  nlohmann::json rss = nlohmann::json::array(), objects = nlohmann::json::array();
  for (const Sample& s : samples_) {
    rss.push_back(s.rssKb);
    objects.push_back(s.objects);
  }
  j["rss_kb"] = std::move(rss);
  j["objects"] = std::move(objects);
  return j.dump();
}

}  // namespace qm
