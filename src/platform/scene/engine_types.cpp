#include "platform/scene/engine_types.h"

#include "platform/core/class_info.h"
#include "platform/core/engine.h"
#include "platform/scene/lifecycle_probe.h"

namespace qm {

void registerEngineTypes() {
  TypeRegistry& registry = TypeRegistry::instance();
  registry.add<LifecycleProbe>();
}

void installEngineSubsystems([[maybe_unused]] Engine& engine) {}

}  // namespace qm
