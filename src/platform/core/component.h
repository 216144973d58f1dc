#pragma once
// A component lives on exactly one GameObject, which owns it. `enabled` is the component's own
// switch; it only takes effect while its object is active in the hierarchy. The engine calls
// onEnable / onDisable whenever the combination of the two changes.
#include <string_view>

#include "platform/core/object.h"

namespace qm {

class GameObject;
class Transform;
struct ClassInfo;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and past its creation.
  bool isActiveAndEnabled() const { return live_; }

  // The registered class of this component (name, fields, operations).
  virtual const ClassInfo& classInfo() const = 0;
  std::string_view typeName() const;

  template <class T>
  T* getComponent() const;

  // Called when the component becomes live (enabled on an active object) or stops being live.
  virtual void onEnable() {}
  virtual void onDisable() {}

  // State beyond the declared fields that a copy of this component must carry (engine
  // components with internal data); declared fields are copied by the engine.
  virtual void copyStateFrom(const Component& original);

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  // Recomputes the live state and calls onEnable / onDisable on a change.
  void refreshLive();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;
  bool attached_ = false;  // set once the object and all its fields are in place
  bool doomed_ = false;    // removal under way
};

}  // namespace qm
