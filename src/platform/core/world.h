#pragma once
// Every live GameObject, in creation order, and the behaviour phases of a frame. Objects made
// while a phase walks the list are queued for the next start phase; removals wait for the end of
// the frame. The engine owns one World.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace qm {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new, empty, active root object, live at once.
  GameObject& createObject(std::string name);

  // Builds objects without making them live: the scene loader fills fields first, then calls
  // attach() on the roots it made.
  GameObject& createDetached(std::string name, Transform* parent);
  void attach(GameObject& root);

  // Deep copy of `original` (a template or a live object) as a new root: components and field
  // values copied, references into the copied tree remapped, name + "(Clone)". Its behaviours get
  // onEnable at once and start in the next start phase.
  GameObject& instantiate(const GameObject& original);
  GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation);

  // Removes the object and its subtree at the end of this frame (or after `delay` seconds of
  // game time). Removing twice is harmless. An object that an onDisable moves under one being
  // removed goes too; one moved out of a removed tree while it goes is still removed.
  void destroy(GameObject& object, float delay = 0.0f);
  void destroy(Component& component);
  // Keeps this root object (and its subtree) alive across scene loads.
  void dontDestroyOnLoad(GameObject& object);

  // Active objects only, as the game expects of lookups by name and tag.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  template <class T>
  void findObjectsOfType(std::vector<T*>& out) const;
  template <class T>
  T* findObjectOfType() const;

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::size_t objectCount() const { return objects_.size(); }

  // The frame's behaviour phases, in frame order.
  void runStarts();
  void runUpdates();
  void runLateUpdates();
  // Calls `fn(behaviour)` on every live, started behaviour, in creation order.
  template <class Fn>
  void forEachLiveBehaviour(Fn&& fn);
  // Carries out this frame's removals (onDisable first), children with their parents.
  void flushRemovals();
  // Deletes every object at once, with no callbacks (engine shutdown).
  void clear();
  // Marks every object that does not survive scene loads for removal.
  void removeSceneObjects();

  // Makes a component added at run time live (queued for start if it is a behaviour).
  void attachComponent(Component& component);

 private:
  void adopt(std::unique_ptr<GameObject> object);
  void startReadyBehaviours();
  void doomTree(GameObject& root);
  bool doomAdoptedSurvivors();
  void detachDoomed();
  void removeComponentNow(Component& component);
  GameObject& cloneTree(const GameObject& original, Transform* parent,
                        std::vector<std::pair<const Object*, Object*>>& map);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order, attached only
  std::vector<Behaviour*> pending_;     // attached since the last start phase
  std::vector<Behaviour*> unstarted_;   // in behaviours_, start not yet run
  std::vector<Ref<GameObject>> removals_, removing_;
  std::vector<Ref<Component>> componentRemovals_, componentsRemoving_;
  std::vector<GameObject*> doomed_;
};

template <class T>
void World::findObjectsOfType(std::vector<T*>& out) const {
  for (const auto& object : objects_) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components())
      if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
  }
}

template <class T>
T* World::findObjectOfType() const {
  for (const auto& object : objects_) {
    if (!object->activeInHierarchy()) continue;
    if (T* found = object->getComponent<T>()) return found;
  }
  return nullptr;
}

template <class Fn>
void World::forEachLiveBehaviour(Fn&& fn) {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ && b->isActiveAndEnabled() && !b->removed_) fn(*b);
  }
}

}  // namespace qm
