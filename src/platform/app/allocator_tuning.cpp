#include "platform/app/allocator_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qm {

void tuneAllocator() {
#if defined(__GLIBC__)
  // Setting the threshold also stops it from moving. A quarter of a megabyte keeps the many
  // small blocks of a frame in the heap, where taking and freeing them costs no system call.
  constexpr int kMappedFrom = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

}  // namespace qm
