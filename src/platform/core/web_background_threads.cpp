#include "platform/core/background_work.h"

namespace qm {

// The browser build links no thread support: a page served without cross-origin isolation
// cannot share memory with workers, and the game must run from any plain web server.
bool backgroundThreadsAvailable() { return false; }

}  // namespace qm
