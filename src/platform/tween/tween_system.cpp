#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace qm {

namespace {

// Clock readings are sums of float frame times: a 0.5 s tween must end in the frame whose clock
// reads 0.49999997, as schedules do.
constexpr double kTimeTolerance = 1e-6;
// One step ends at most this many passes of a looping tween; a loop far shorter than a frame
// then lags rather than stalling the frame.
constexpr int kMaxPassesPerStep = 1000;

}  // namespace

TweenSystem::TweenSystem() { tweens_.reserve(1024); }

TweenSystem& TweenSystem::current() {
  TweenSystem* system = Runtime::current().subsystem<TweenSystem>();
  assert(system && "the engine has no tween system");
  return *system;
}

TweenId TweenSystem::start(TweenKind kind, GameObject& object, glm::vec4 amount,
                           const TweenOptions& options, bool alphaOnly) {
  if (!object.activeInHierarchy()) {
    logLine("tween on inactive object \"" + object.name() + "\" not started");
    return {};
  }
  const Clock& clock = Runtime::current().clock();
  TweenRecord r;
  r.serial = nextSerial_++;
  r.kind = kind;
  r.ease = options.easing;
  r.loop = options.loop;
  r.space = options.space;
  r.realTime = options.realTime;
  r.alphaOnly = alphaOnly;
  r.name = intern(options.name);
  r.onUpdate = intern(options.onUpdate);
  r.onComplete = intern(options.onComplete);
  r.target = &object;
  r.deactivations = object.deactivations();
  r.updateTarget = options.onUpdateTarget ? options.onUpdateTarget : Ref<GameObject>(object);
  r.completeTarget = options.onCompleteTarget ? options.onCompleteTarget : Ref<GameObject>(object);
  double now = options.realTime ? clock.unscaledTime : clock.time;
  r.startTime = now + std::max(0.0f, options.delay);
  r.duration = std::isfinite(options.duration) ? std::max(0.0f, options.duration) : 0.0f;
  r.amount = amount;
  tweens_.push_back(r);
  return TweenId{r.serial};
}

void TweenSystem::afterSchedules(Runtime& runtime) {
  const Clock& clock = runtime.clock();
  // Tweens started by the operations run below wait for the next step.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (tweens_[i].dead) continue;
    advance(i, tweens_[i].realTime ? clock.unscaledTime : clock.time);
  }
  std::erase_if(tweens_, [](const TweenRecord& r) { return r.dead; });
}

bool TweenSystem::ownerHolds(const TweenRecord& r) {
  const GameObject* object = r.target.get();
  // Deactivated and active again since the last step still ends the tween: a screen element
  // hidden and shown in one frame must not keep the slide of its previous showing.
  return object && object->activeInHierarchy() && object->deactivations() == r.deactivations;
}

bool TweenSystem::stillLive(std::size_t index) {
  TweenRecord& r = tweens_[index];
  if (r.dead) return false;
  if (!ownerHolds(r)) r.dead = true;
  return !r.dead;
}

void TweenSystem::advance(std::size_t index, double now) {
  if (!stillLive(index)) return;
  double elapsed = now - tweens_[index].startTime;
  if (elapsed < -kTimeTolerance) return;  // waiting out its delay
  elapsed = std::max(elapsed, 0.0);
  if (!tweens_[index].begun) {
    GameObject& object = *tweens_[index].target;
    tweens_[index].begun = true;
    beginTween(tweens_[index], object);
    takeOver(index, object);
  } else if (elapsed == tweens_[index].lastElapsed) {
    return;  // its clock stood still (time scale 0): nothing moves, a shake does not jitter
  }
  tweens_[index].lastElapsed = elapsed;

  for (int passes = 0;; ++passes) {
    const TweenRecord& r = tweens_[index];
    double end = static_cast<double>(r.pass + 1) * r.duration;
    if (r.duration > 0.0f && (elapsed < end - kTimeTolerance || passes == kMaxPassesPerStep)) break;
    if (!finishPass(index)) return;
  }
  TweenRecord& r = tweens_[index];
  float within =
      static_cast<float>((elapsed - static_cast<double>(r.pass) * r.duration) / r.duration);
  within = std::clamp(within, 0.0f, 1.0f);
  applyTween(r, *r.target, r.reverse ? 1.0f - within : within, noise_);
  send(index, r.onUpdate, r.updateTarget, r.kind == TweenKind::value);
}

bool TweenSystem::finishPass(std::size_t index) {
  TweenRecord& r = tweens_[index];
  applyTween(r, *r.target, r.reverse ? 0.0f : 1.0f, noise_);
  // A tween of no duration has nothing to repeat: it ends at its first step.
  bool last = r.loop == LoopType::none || r.duration <= 0.0f;
  if (last) {
    r.dead = true;
  } else {
    if (r.loop == LoopType::pingPong)
      r.reverse = !r.reverse;
    else
      restartPass(r);
    ++r.pass;
  }
  // The operations may start and stop tweens (growing tweens_): look the record up afresh.
  send(index, r.onUpdate, r.updateTarget, r.kind == TweenKind::value);
  send(index, tweens_[index].onComplete, tweens_[index].completeTarget, false);
  return !last && stillLive(index);
}

void TweenSystem::takeOver(std::size_t index, GameObject& object) {
  // Value tweens run side by side: two countdowns on one text both keep counting.
  TweenKind kind = tweens_[index].kind;
  if (kind == TweenKind::value) return;
  ObjectId id = object.id();
  for (std::size_t j = 0; j < tweens_.size(); ++j) {
    TweenRecord& older = tweens_[j];
    if (j == index || older.dead || !older.begun || older.kind != kind || older.target.id() != id)
      continue;
    if (isPunchOrShake(kind)) inheritRest(tweens_[index], older, object);
    older.dead = true;
  }
}

void TweenSystem::send(std::size_t index, std::uint16_t operation, const Ref<GameObject>& target,
                       bool value) {
  if (!operation) return;
  GameObject* receiver = target.get();
  if (!receiver) return;
  // Copy what the call needs first: the operation may start tweens and move tweens_.
  OpValue argument = value ? OpValue(tweens_[index].currentValue) : OpValue();
  receiver->sendMessage(nameOf(operation), argument);
}

std::size_t TweenSystem::indexOf(TweenId id) const {
  // Serials grow in start order and compaction keeps that order.
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id.serial,
                             [](const TweenRecord& r, std::uint64_t s) { return r.serial < s; });
  if (it == tweens_.end() || it->serial != id.serial || it->dead) return kNone;
  return static_cast<std::size_t>(it - tweens_.begin());
}

void TweenSystem::stop(TweenId id) {
  if (std::size_t i = indexOf(id); i != kNone) tweens_[i].dead = true;
}

void TweenSystem::stopOn(const GameObject& object, std::string_view name) {
  for (TweenRecord& r : tweens_)
    if (r.target.id() == object.id() && (name.empty() || nameOf(r.name) == name)) r.dead = true;
}

void TweenSystem::stopNamed(std::string_view name) {
  if (name.empty()) return;
  for (TweenRecord& r : tweens_)
    if (nameOf(r.name) == name) r.dead = true;
}

bool TweenSystem::isRunning(TweenId id) const {
  std::size_t i = indexOf(id);
  if (i == kNone) return false;
  return ownerHolds(tweens_[i]);
}

int TweenSystem::countOn(const GameObject& object) const {
  int count = 0;
  for (const TweenRecord& r : tweens_)
    if (!r.dead && r.target.id() == object.id() && ownerHolds(r)) ++count;
  return count;
}

std::size_t TweenSystem::size() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenRecord& r) { return !r.dead; }));
}

std::uint16_t TweenSystem::intern(std::string_view name) {
  if (name.empty()) return 0;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<std::uint16_t>(i + 1);
  assert(names_.size() < 0xFFFF && "too many distinct tween operation names");
  names_.emplace_back(name);
  return static_cast<std::uint16_t>(names_.size());
}

}  // namespace qm
