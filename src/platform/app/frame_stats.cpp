#include "platform/app/frame_stats.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace qm {

FrameStats::FrameStats(std::size_t expectedFrames) {
  // Written through now rather than only reserved: pages touched as the run fills them would
  // show up as memory growth in the very samples taken to look for growth.
  micros_.resize(std::max<std::size_t>(expectedFrames, 1 << 16));
  // Enough samples for a day of frames, so a soak never grows the list mid-run.
  samples_.reserve(std::max<std::size_t>(expectedFrames / kSampleEvery + 1, 1440));
}

void FrameStats::record(std::int64_t microseconds, std::size_t liveObjects) {
  if (frames_ < micros_.size())
    micros_[frames_] = microseconds;
  else
    micros_.push_back(microseconds);
  ++frames_;
  maxObjects_ = std::max(maxObjects_, liveObjects);
  if (frames_ % kSampleEvery == 0) samples_.push_back({residentKilobytes(), liveObjects});
}

long FrameStats::peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long FrameStats::residentKilobytes() {
  // statm's second field is the resident size in pages; read with plain calls so that sampling
  // inside a frame loop allocates nothing.
  int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return 0;
  text[got] = '\0';
  char* rest = nullptr;
  std::strtol(text, &rest, 10);
  long pages = std::strtol(rest, nullptr, 10);
  return pages * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string FrameStats::jsonLine() const {
  std::vector<std::int64_t> sorted(micros_.begin(), micros_.begin() + frames_);
  std::sort(sorted.begin(), sorted.end());
  auto percentile = [&](double p) -> std::int64_t {
    if (sorted.empty()) return 0;
    auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
  };
  nlohmann::json j;
  j["frames"] = frames_;
  j["frame_us"] = {{"p50", percentile(0.50)},
                   {"p99", percentile(0.99)},
                   {"max", sorted.empty() ? 0 : sorted.back()}};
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
