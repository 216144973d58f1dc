/*
 * Removes its object on the visibility event alone, without polling cameras.
 */
#include "run/destroyer.h"

#include "platform/engine/engine.h"

namespace qm {

void Destroyer::onBecameInvisible() { destroy(gameObject()); }

}  // namespace qm
