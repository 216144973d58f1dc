#pragma once
// What the objects, behaviours and engine systems run on: the world, the clocks, the schedules,
// the random numbers, the app around the game, the screen's size and the subsystems that take
// part in the frame. The engine (platform/engine) is one, with input, assets, scenes and the
// settings store on top; the systems below it (physics, render, audio, tweens) see only this.
// One runtime exists at a time; Runtime::current() is how static helpers (Time, Random, ...)
// reach it. It owns its subsystems and tears them down after the world's objects.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/app_host.h"
#include "platform/core/random.h"
#include "platform/core/scheduler.h"
#include "platform/core/subsystem.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace qm {

class Runtime {
 public:
  // A null host gives a headless one that logs links.
  explicit Runtime(glm::ivec2 screenSize = {1920, 1080},
                   std::optional<std::uint64_t> seed = std::nullopt,
                   std::unique_ptr<AppHost> host = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static Runtime* currentOrNull();

  World& world() { return world_; }
  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  RandomSource& random() { return random_; }
  AppHost& host() { return *host_; }

  glm::ivec2 screenSize() const { return screenSize_; }
  void setScreenSize(glm::ivec2 size) { screenSize_ = size; }

  // The object's screen point as the subsystems see it (scripted taps).
  std::optional<glm::vec2> screenPointOf(const GameObject& object);

  template <class S, class... Args>
  S& addSubsystem(Args&&... args);
  template <class S>
  S* subsystem() const;

 protected:
  // One frame step on every subsystem, in the order they were added.
  void runSubsystems(void (Subsystem::*step)(Runtime&));
  // The world's objects, then the subsystems they may still call while they go.
  void clearWorldAndSubsystems();

 private:
  World world_;
  Clock clock_;
  Scheduler scheduler_;
  RandomSource random_;
  std::unique_ptr<AppHost> host_;
  glm::ivec2 screenSize_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  // By a key per type (subsystemKey<S>): subsystem<S>() is asked for on every ray cast, and
  // telling two std::type_index apart costs a strcmp of their names.
  std::vector<std::pair<const void*, Subsystem*>> subsystemIndex_;
};

namespace detail {
// One object, and so one address, per subsystem type in the whole program (not const, so that
// no two can be folded into one).
template <class S>
inline char subsystemKey = 0;
}  // namespace detail

template <class S, class... Args>
S& Runtime::addSubsystem(Args&&... args) {
  auto owned = std::make_unique<S>(std::forward<Args>(args)...);
  S& system = *owned;
  subsystems_.push_back(std::move(owned));
  subsystemIndex_.emplace_back(&detail::subsystemKey<S>, &system);
  return system;
}

template <class S>
S* Runtime::subsystem() const {
  for (const auto& [key, system] : subsystemIndex_)
    if (key == &detail::subsystemKey<S>) return static_cast<S*>(system);
  return nullptr;
}

}  // namespace qm
