/*
 * Gives the tagged object the behaviour registered under the configured class name, searching the
 * world at a frame's end only while no attached object is remembered.
 */
#include "platform/app/autoplay_attacher.h"

#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace qm {

AutoplayAttacher::AutoplayAttacher(std::string className, std::string tag)
    : className_(std::move(className)), tag_(std::move(tag)) {}

void AutoplayAttacher::frameEnd(Runtime& runtime) {
  // The common case, every frame of a run: the player still has its bot.
  if (attachedTo_) return;
  GameObject* player = runtime.world().findWithTag(tag_);
  if (!player) return;
  // An object that already carries the class is adopted as it is, so it does not get a second one.
  if (hasOne(*player)) {
    attachedTo_ = player;
    return;
  }
  const ClassInfo* info = TypeRegistry::instance().find(className_);
  if (!info || !info->create) {
    // The lookup repeats each frame while the class is missing, so the flag keeps this to one
    // line.
    if (!missingLogged_) logLine("Autoplay: no class " + className_ + " to attach");
    missingLogged_ = true;
    return;
  }
  player->addComponent(info->create());
  attachedTo_ = player;
}

bool AutoplayAttacher::hasOne(const GameObject& object) const {
  for (const auto& component : object.components())
    if (component->classInfo().name == className_) return true;
  return false;
}

}  // namespace qm
