/*
 * Keeps components' live state in step with their object's active state and routes named
 * operations to behaviours. setActive() flips the object's own flag, then walks the subtree so
 * that each component refreshes itself, while activeInHierarchy() climbs the parents on demand.
 */
#include "platform/core/game_object.h"

#include "platform/core/behaviour.h"
#include "platform/core/world.h"

namespace qm {

// The transform is a member outside components_, so its owner is set here and not by
// addComponent().
GameObject::GameObject(std::string name) : name_(std::move(name)) { transform_.gameObject_ = this; }

GameObject::~GameObject() {
  // Components go first, while the transform they may ask about still stands.
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  if (!world_) return false;
  for (const Transform* at = &transform_; at; at = at->parent())
    if (!at->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Counted before the refresh, so an onDisable called by it already sees the new number.
  if (!active) countDeactivation();
  refreshLiveSubtree();
}

void GameObject::countDeactivation() {
  ++deactivations_;
  for (Transform* child : transform_.children()) child->gameObject().countDeactivation();
}

void GameObject::refreshLiveSubtree() {
  // Indexes, not iterators: an onEnable may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->refreshLive();
  for (std::size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().refreshLiveSubtree();
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.gameObject_ = this;
  components_.push_back(std::move(component));
  // On an object not yet attached, the component is only stored.
  if (attached_ && world_) world_->attachComponent(added);
  return added;
}

int GameObject::sendMessage(std::string_view operation, const OpValue& value) {
  if (!activeInHierarchy()) return 0;
  int answered = 0;
  // The size is read again each round, so a component added by an operation is reached too.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get());
    if (!behaviour) continue;
    if (const Op* op = behaviour->classInfo().op(operation)) {
      op->call(*behaviour, value);
      ++answered;
    }
  }
  return answered;
}

}  // namespace qm
