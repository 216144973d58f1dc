#pragma once
// Per-frame CPU time of whole frames, the peak number of live objects, and peak memory, printed
// as one JSON line by --stats. Every 3600 frames (a game minute at the default frame time) it
// also samples the resident memory and the live objects, so a long run shows whether either
// grows. Frame times are counted in a fixed histogram, exact to the microsecond up to 65 ms and
// to about a millisecond above, so the memory does not depend on the length of the run.
// Recording a frame does not allocate once capacity is reserved.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class FrameStats {
 public:
  static constexpr std::size_t kSampleEvery = 3600;  // frames between samples

  explicit FrameStats(std::size_t expectedFrames = 0);
  void record(std::int64_t microseconds, std::size_t liveObjects);
  // {"frames":N,"frame_us":{"p50":..,"p99":..,"max":..},"max_objects":N,"peak_rss_kb":N,
  //  "sample_every":3600,"rss_kb":[..],"objects":[..]}: sample i is taken after frame
  //  (i + 1) * sample_every.
  std::string jsonLine() const;
  static long peakResidentKilobytes();
  // The memory resident now (0 where /proc cannot be read). No allocation.
  static long residentKilobytes();

 private:
  struct Sample {
    long rssKb;
    std::size_t objects;
  };
  static std::size_t bucketOf(std::int64_t microseconds);
  std::int64_t bucketValue(std::size_t bucket) const;
  std::int64_t percentile(double p) const;

  std::vector<std::uint64_t> counts_;  // frames per histogram bucket
  std::size_t frames_ = 0;
  std::int64_t maxMicros_ = 0;
  std::vector<Sample> samples_;
  std::size_t maxObjects_ = 0;
};

}  // namespace qm
