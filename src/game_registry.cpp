#include "game_registry.h"

#include "platform/core/class_info.h"

namespace qm {

void registerGameTypes() { [[maybe_unused]] TypeRegistry& registry = TypeRegistry::instance(); }

}  // namespace qm
