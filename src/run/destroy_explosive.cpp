/*
 * Schedules one delayed removal at start, with no per-frame countdown.
 */
#include "run/destroy_explosive.h"

#include "platform/engine/engine.h"

namespace qm {

void DestroyExplosive::start() { destroy(gameObject(), kLifetime); }

}  // namespace qm
