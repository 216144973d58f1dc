#include "platform/core/runtime.h"

#include <cassert>

namespace qm {

namespace {

Runtime* currentRuntime = nullptr;

}  // namespace

Runtime::Runtime(glm::ivec2 screenSize, std::optional<std::uint64_t> seed,
                 std::unique_ptr<AppHost> host)
    : random_(seed),
      host_(host ? std::move(host) : std::make_unique<AppHost>()),
      screenSize_(screenSize) {
  assert(!currentRuntime && "only one engine at a time");
  currentRuntime = this;
}

Runtime::~Runtime() {
  clearWorldAndSubsystems();
  currentRuntime = nullptr;
}

Runtime& Runtime::current() {
  assert(currentRuntime && "no engine is running");
  return *currentRuntime;
}

Runtime* Runtime::currentOrNull() { return currentRuntime; }

void Runtime::clearWorldAndSubsystems() {
  world_.clear();
  subsystemIndex_.clear();
  subsystems_.clear();
}

void Runtime::runSubsystems(void (Subsystem::*step)(Runtime&)) {
  // By index: a step may add a subsystem (a tween's completion that first asks for ads does),
  // which grows the list under the walk. The newcomer takes part from this step on.
  for (std::size_t i = 0; i < subsystems_.size(); ++i) (subsystems_[i].get()->*step)(*this);
}

std::optional<glm::vec2> Runtime::screenPointOf(const GameObject& object) {
  for (auto& system : subsystems_)
    if (auto point = system->screenPointOf(*this, object)) return point;
  return std::nullopt;
}

}  // namespace qm
