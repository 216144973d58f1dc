#include "platform/scene/engine_types.h"

#include "platform/core/class_info.h"
#include "platform/core/engine.h"

namespace qm {

void registerEngineTypes() {
  [[maybe_unused]] TypeRegistry& registry = TypeRegistry::instance();
}

void installEngineSubsystems([[maybe_unused]] Engine& engine) {}

}  // namespace qm
