/*
 * Turns changes of a component's state into onEnable and onDisable calls, made just when the
 * combined live state flips.
 */
#include "platform/core/component.h"

#include "platform/core/class_info.h"
#include "platform/core/game_object.h"

namespace qm {

Transform& Component::transform() const { return gameObject_->transform(); }

std::string_view Component::typeName() const { return classInfo().name; }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refreshLive();
}

void Component::copyStateFrom(const Component&) {}

void Component::refreshLive() {
  bool live = attached_ && !doomed_ && enabled_ && gameObject_ && gameObject_->activeInHierarchy();
  if (live == live_) return;
  // Stored before the callback, so a setEnabled(false) inside onEnable sees the new state and runs
  // onDisable.
  live_ = live;
  if (live)
    onEnable();
  else
    onDisable();
}

}  // namespace qm
