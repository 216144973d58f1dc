/*
 * Works from the visibility event alone: nothing is polled, and the whole object goes.
 */
#include "run/destroyer.h"

#include "platform/core/engine.h"

namespace qm {

void Destroyer::onBecameInvisible() { destroy(gameObject()); }

}  // namespace qm
