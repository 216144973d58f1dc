#include "platform/app/app_focus.h"

namespace qm {

void AppFocus::report(bool focused) {
  // Window managers send focus events in bursts (lost, gained, lost); only changes matter.
  if (focused == focused_) return;
  focused_ = focused;
  for (const Listener& listener : listeners_) listener(focused);
}

}  // namespace qm
