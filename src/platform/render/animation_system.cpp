/*
 * Advances the listed animations that are playing by the clock's frame time, in list order,
 * through raw pointers that must be removed before their Animation dies.
 */
#include "platform/render/animation_system.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/render/animation.h"

namespace qm {

void AnimationSystem::afterSchedules(Runtime& runtime) {
  float deltaTime = runtime.clock().deltaTime;
  // Sampling runs no game code, so the list cannot change while it is walked.
  for (Animation* animation : animations_)
    if (animation->isPlaying()) animation->advance(deltaTime);
}

void AnimationSystem::add(Animation& animation) {
  // Reserves on the first add only, so the first 64 entries never reallocate.
  if (animations_.capacity() == 0) animations_.reserve(64);
  animations_.push_back(&animation);
}

void AnimationSystem::remove(Animation& animation) {
  auto found = std::find(animations_.begin(), animations_.end(), &animation);
  // An animation that isn't listed is ignored; the rest keep their order.
  if (found != animations_.end()) animations_.erase(found);
}

AnimationSystem* AnimationSystem::current() {
  Runtime* runtime = Runtime::currentOrNull();
  return runtime ? runtime->subsystem<AnimationSystem>() : nullptr;
}

}  // namespace qm
