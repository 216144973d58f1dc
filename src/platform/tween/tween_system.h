#pragma once
// Runs every tween of the engine. Tweens advance once per frame, right after the due schedules,
// and run their update and completion operations there. A tween belongs to the object it moves
// (for a value tween, its owner): it stops for good, with no completion call, when that object is
// removed or deactivated (even if it is active again by the next step). Starting and stopping is
// cheap; a steady step allocates nothing. Main thread only. Game code uses the functions of
// tween.h.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/tween/tween_kinds.h"

namespace qm {

// Names one started tween; stays valid (and reads as not running) after the tween is gone.
struct TweenId {
  std::uint64_t serial = 0;
  explicit operator bool() const { return serial != 0; }
  friend bool operator==(TweenId, TweenId) = default;
};

class TweenSystem final : public Subsystem {
 public:
  TweenSystem();

  // The running engine's tween system.
  static TweenSystem& current();

  void afterSchedules(Runtime& runtime) override;

  // Starts a tween of `kind` on `object`; `amount` is the target, offset, factor or colour as
  // the kind reads it (value tweens: x = from, y = to). The first step comes at the next tween
  // step of the engine. An object not active in the hierarchy gets no tween (a log line).
  TweenId start(TweenKind kind, GameObject& object, glm::vec4 amount, const TweenOptions& options,
                bool alphaOnly = false);

  void stop(TweenId id);
  // Every tween on the object, or only those with this name.
  void stopOn(const GameObject& object, std::string_view name = {});
  void stopNamed(std::string_view name);

  bool isRunning(TweenId id) const;
  // Tweens on the object still running or waiting out their delay.
  int countOn(const GameObject& object) const;
  std::size_t size() const;

 private:
  void advance(std::size_t index, double now);
  // Returns false once the tween is over (finished, stopped, or its object gone).
  bool finishPass(std::size_t index);
  bool stillLive(std::size_t index);
  // The tween's object is still there and has stayed active since the tween started.
  static bool ownerHolds(const TweenRecord& tween);
  void takeOver(std::size_t index, GameObject& object);
  void send(std::size_t index, std::uint16_t operation, const Ref<GameObject>& target, bool value);
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t indexOf(TweenId id) const;
  std::uint16_t intern(std::string_view name);
  std::string_view nameOf(std::uint16_t id) const {
    return id ? names_[id - 1] : std::string_view{};
  }

  std::vector<TweenRecord> tweens_;  // in start order; finished ones compacted after each step
  std::deque<std::string> names_;    // stable storage: a message may start tweens with new names
  std::uint64_t nextSerial_ = 1;
  ShakeNoise noise_;
};

}  // namespace qm
