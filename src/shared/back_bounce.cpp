#include "shared/back_bounce.h"

#include "platform/core/subsystem.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"

namespace qm {

namespace {

// Lives as long as the engine, across scene loads.
class LastScreenChangingBack final : public Subsystem {
 public:
  double at = -1.0;  // unscaled seconds; negative while no Back changed the screen
};

LastScreenChangingBack& lastBack() {
  Engine& engine = Engine::current();
  if (auto* existing = engine.subsystem<LastScreenChangingBack>()) return *existing;
  return engine.addSubsystem<LastScreenChangingBack>();
}

}  // namespace

bool BackBounce::bounced() {
  const double at = lastBack().at;
  return at >= 0.0 && Time::unscaledTime() - at < kSeconds;
}

void BackBounce::screenChanged() { lastBack().at = Time::unscaledTime(); }

}  // namespace qm
