#include "platform/core/background_work.h"

namespace qm {

// Desktop builds have real threads.
bool backgroundThreadsAvailable() { return true; }

}  // namespace qm
