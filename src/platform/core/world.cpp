#include "platform/core/world.h"

#include <algorithm>
#include <cassert>

#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace qm {

namespace {

// Remaps references through the original -> copy pairs made while cloning a tree.
class PairRemap final : public CopyRemap {
 public:
  explicit PairRemap(const std::vector<std::pair<const Object*, Object*>>& pairs) : pairs_(pairs) {}
  Object* remap(Object* original) const override {
    for (const auto& [from, to] : pairs_)
      if (from == original) return to;
    return original;
  }

 private:
  const std::vector<std::pair<const Object*, Object*>>& pairs_;
};

template <class Fn>
void forEachInTree(GameObject& root, Fn&& fn) {
  fn(root);
  for (std::size_t i = 0; i < root.transform().children().size(); ++i)
    forEachInTree(root.transform().children()[i]->gameObject(), fn);
}

}  // namespace

World::World() {
  objects_.reserve(1024);
  behaviours_.reserve(1024);
  pending_.reserve(256);
  unstarted_.reserve(256);
  removals_.reserve(256);
  removing_.reserve(256);
  doomed_.reserve(256);
}

World::~World() { clear(); }

void World::clear() {
  // Tear down without callbacks: the game is over, nothing may run any more.
  for (auto& object : objects_) {
    object->transform().parent_ = nullptr;
    object->transform().children_.clear();
  }
  objects_.clear();
  behaviours_.clear();
  pending_.clear();
  unstarted_.clear();
  removals_.clear();
  componentRemovals_.clear();
}

void World::adopt(std::unique_ptr<GameObject> object) {
  object->world_ = this;
  objects_.push_back(std::move(object));
}

GameObject& World::createDetached(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject& object = *owned;
  adopt(std::move(owned));
  if (parent) object.transform().setParent(parent, false);
  return object;
}

GameObject& World::createObject(std::string name) {
  GameObject& object = createDetached(std::move(name), nullptr);
  attach(object);
  return object;
}

void World::attach(GameObject& root) {
  // Mark the whole tree first so every onEnable sees its siblings in place.
  forEachInTree(root, [this](GameObject& object) {
    object.attached_ = true;
    for (auto& component : object.components_) {
      component->attached_ = true;
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
        pending_.push_back(behaviour);
    }
  });
  root.refreshLiveSubtree();
}

void World::attachComponent(Component& component) {
  component.attached_ = true;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) pending_.push_back(behaviour);
  component.refreshLive();
}

GameObject& World::cloneTree(const GameObject& original, Transform* parent,
                             std::vector<std::pair<const Object*, Object*>>& map) {
  GameObject& copy = createDetached(original.name(), parent);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  const Transform& from = original.transform();
  copy.transform().setLocalPosition(from.localPosition());
  copy.transform().setLocalRotation(from.localRotation());
  copy.transform().setLocalScale(from.localScale());
  map.emplace_back(&original, &copy);
  map.emplace_back(&original.transform(), &copy.transform());
  for (const auto& component : original.components_) {
    const ClassInfo& info = component->classInfo();
    assert(info.create && "a component class without a factory cannot be copied");
    std::unique_ptr<Component> made = info.create();
    made->enabled_ = component->enabled_;
    made->gameObject_ = &copy;
    map.emplace_back(component.get(), made.get());
    copy.components_.push_back(std::move(made));
  }
  for (const Transform* child : from.children())
    cloneTree(child->gameObject(), &copy.transform(), map);
  return copy;
}

GameObject& World::instantiate(const GameObject& original) {
  const Transform& from = original.transform();
  return instantiate(original, from.position(), from.rotation());
}

GameObject& World::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation) {
  std::vector<std::pair<const Object*, Object*>> map;
  GameObject& copy = cloneTree(original, nullptr, map);
  copy.setName(original.name() + "(Clone)");
  // Placed before it goes live, so onEnable sees where it stands.
  copy.transform().setLocalPosition(position);
  copy.transform().setLocalRotation(rotation);
  PairRemap remap(map);
  for (const auto& [from, to] : map) {
    auto* source = dynamic_cast<const Component*>(from);
    if (!source || dynamic_cast<const Transform*>(source)) continue;
    auto* target = static_cast<Component*>(to);
    for (const auto& field : source->classInfo().fields) field->copy(*target, *source, remap);
    target->copyStateFrom(*source);
  }
  attach(copy);
  return copy;
}

void World::destroy(GameObject& object, float delay) {
  if (object.world_ != this) return;  // templates are never removed by the game
  if (delay > 0.0f) {
    Runtime& runtime = Runtime::current();
    runtime.scheduler().scheduleDestroy(object, runtime.clock().time + delay);
    return;
  }
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  removals_.emplace_back(object);
}

void World::destroy(Component& component) {
  if (dynamic_cast<Transform*>(&component)) return;
  if (component.gameObject().world_ != this) return;  // a template's, like its object, stays
  componentRemovals_.emplace_back(component);
}

void World::dontDestroyOnLoad(GameObject& object) {
  object.transform().root().gameObject().survivesLoad_ = true;
}

GameObject* World::find(std::string_view name) const {
  for (const auto& object : objects_)
    if (object->name() == name && !object->destroyRequested_ && object->activeInHierarchy())
      return object.get();
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (const auto& object : objects_)
    if (object->tag() == tag && !object->destroyRequested_ && object->activeInHierarchy())
      return object.get();
  return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (const auto& object : objects_)
    if (object->tag() == tag && !object->destroyRequested_ && object->activeInHierarchy())
      out.push_back(object.get());
}

void World::runStarts() {
  // Behaviours made by a start run start in this same phase; a chain that never settles is a
  // programming fault, so the rounds are bounded.
  for (int round = 0; round < 64; ++round) {
    for (Behaviour* behaviour : pending_) {
      behaviours_.push_back(behaviour);
      unstarted_.push_back(behaviour);
    }
    pending_.clear();
    startReadyBehaviours();
    if (pending_.empty()) break;
  }
}

void World::startReadyBehaviours() {
  // Also picks up behaviours made earlier that were only enabled since.
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    Behaviour* behaviour = unstarted_[i];
    if (behaviour->started_ || behaviour->removed_ || !behaviour->isActiveAndEnabled()) continue;
    behaviour->started_ = true;
    behaviour->start();
  }
  std::erase_if(unstarted_, [](Behaviour* b) { return b->started_ || b->removed_; });
}

void World::runUpdates() {
  forEachLiveBehaviour([](Behaviour& b) { b.update(); });
}

void World::runLateUpdates() {
  forEachLiveBehaviour([](Behaviour& b) { b.lateUpdate(); });
}

void World::removeComponentNow(Component& component) {
  if (component.live_) {
    component.live_ = false;
    component.onDisable();
  }
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    behaviour->removed_ = true;
    // The component is deleted below, not at the end of the flush as a removed object's are, so
    // the phase lists must let go of it now; a stale entry would call whatever reuses the memory.
    std::erase(behaviours_, behaviour);
    std::erase(pending_, behaviour);
    std::erase(unstarted_, behaviour);
  }
  auto& list = component.gameObject().components_;
  auto found =
      std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
  if (found != list.end()) list.erase(found);
}

void World::doomTree(GameObject& root) {
  // The whole tree is marked before any onDisable runs, so each callback sees it all as going.
  std::size_t first = doomed_.size();
  forEachInTree(root, [this](GameObject& object) {
    if (object.removed_) return;  // already going (it was moved in from another removed tree)
    object.destroyRequested_ = true;
    object.removed_ = true;
    doomed_.push_back(&object);
  });
  // onDisable runs while the whole tree still stands.
  for (std::size_t i = first; i < doomed_.size(); ++i) {
    GameObject* object = doomed_[i];
    for (std::size_t c = 0; c < object->components_.size(); ++c) {
      Component& component = *object->components_[c];
      component.doomed_ = true;
      component.refreshLive();
      if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviour->removed_ = true;
    }
  }
}

bool World::doomAdoptedSurvivors() {
  // An onDisable may have moved a surviving object under one that is going: it goes with its
  // new parent, as any child does. Only the objects known going at the start are looked at, so
  // callbacks that keep making children under themselves are held by the rounds of the flush.
  bool doomedMore = false;
  const std::size_t known = doomed_.size();
  for (std::size_t i = 0; i < known; ++i) {
    const std::vector<Transform*>& children = doomed_[i]->transform().children_;
    for (std::size_t c = 0; c < children.size(); ++c) {
      GameObject& child = children[c]->gameObject();
      if (child.removed_) continue;
      doomTree(child);
      doomedMore = true;
    }
  }
  return doomedMore;
}

void World::detachDoomed() {
  // Only now that every callback has run is the final shape of the trees known. A removed object
  // under a survivor (the root of a removal, or a child an onDisable moved out) leaves that
  // survivor's children; a survivor still under a removed object (callbacks that never settled)
  // becomes a root. Either way no survivor points at memory about to be freed.
  for (GameObject* object : doomed_) {
    Transform& transform = object->transform();
    if (Transform* parent = transform.parent_; parent && !parent->gameObject().removed_) {
      std::erase(parent->children_, &transform);
      transform.parent_ = nullptr;
    }
    for (Transform* child : transform.children_)
      if (!child->gameObject().removed_) {
        child->parent_ = nullptr;
        child->markDirty();
        logLine(child->gameObject().name() +
                " was still put under removed objects when removals stopped; it stays, on its own");
      }
    transform.children_.clear();
  }
}

void World::flushRemovals() {
  // onDisable may remove more, or move objects into or out of a tree that is going; keep going
  // until nothing changes, within reason.
  bool doomedMore = false;
  for (int round = 0;
       round < 64 && (doomedMore || !removals_.empty() || !componentRemovals_.empty()); ++round) {
    std::swap(componentRemovals_, componentsRemoving_);
    for (Ref<Component>& ref : componentsRemoving_)
      if (Component* component = ref.get()) removeComponentNow(*component);
    componentsRemoving_.clear();

    std::swap(removals_, removing_);
    for (Ref<GameObject>& ref : removing_) {
      GameObject* object = ref.get();
      if (object && !object->removed_) doomTree(*object);
    }
    removing_.clear();
    doomedMore = doomAdoptedSurvivors();
  }
  if (doomed_.empty()) return;
  detachDoomed();
  std::erase_if(behaviours_, [](Behaviour* b) { return b->removed_; });
  std::erase_if(pending_, [](Behaviour* b) { return b->removed_; });
  std::erase_if(unstarted_, [](Behaviour* b) { return b->removed_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removed_; });
  doomed_.clear();
}

void World::removeSceneObjects() {
  for (const auto& object : objects_)
    if (!object->transform().parent() && !object->survivesLoad_ && !object->destroyRequested_) {
      object->destroyRequested_ = true;
      removals_.emplace_back(*object);
    }
}

}  // namespace qm
