#pragma once
// A named thing in the world: tag, layer, active flag, a Transform and components it owns.
// Objects are created by the World (scene loads, instantiate) and removed by it at frame end.
// Templates are GameObjects too, held by the template store and never updated.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/op_value.h"
#include "platform/core/transform.h"

namespace qm {

class World;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active, and living in the world (not a template).
  bool activeInHierarchy() const;
  // Activates or deactivates this object; the whole subtree's components see the change at once.
  void setActive(bool active);
  // Goes up on this object and its whole subtree each time it or an ancestor is deactivated, so
  // whoever holds work for the object can tell that it went inactive in between, even when it
  // is active again by the time they look (tweens stop for good that way).
  std::uint32_t deactivations() const { return deactivations_; }

  // Adds a component; when the object is in the world, the component goes live at once.
  template <class T>
  T& addComponent();
  Component& addComponent(std::unique_ptr<Component> component);

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void getComponents(std::vector<T*>& out) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Runs the named operation on every behaviour of this object that has it (while the object
  // is active). Silently does nothing when none has it. Returns how many behaviours answered.
  int sendMessage(std::string_view operation, const OpValue& value = {});

  World* world() const { return world_; }
  bool isTemplate() const { return world_ == nullptr; }
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void refreshLiveSubtree();
  void countDeactivation();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool survivesLoad_ = false;
  bool attached_ = false;
  bool removed_ = false;  // taken out of the world; deleted at the end of the flush
  std::uint32_t deactivations_ = 0;
  World* world_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T& GameObject::addComponent() {
  return static_cast<T&>(addComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::getComponent() const {
  // The transform is a component too, so fields and lookups may ask for it like any other.
  if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
  for (const auto& c : components_)
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy() && world_) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (Transform* child : transform_.children())
    if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
}

template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}

}  // namespace qm
