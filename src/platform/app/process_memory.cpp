#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/app/frame_stats.h"

namespace qm {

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

}  // namespace qm
