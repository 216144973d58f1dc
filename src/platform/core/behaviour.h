#pragma once
// The base of every game class. The engine calls, in this order over an object's life:
//   onEnable   at once whenever the behaviour becomes enabled on an active object (creation too)
//   start      once, in the start phase of the first frame it is live, before its first update
//   update     every frame while live, in creation order
//   lateUpdate every frame while live, after contacts
//   onDisable  whenever it stops being live, and when its object is removed
// Contacts and visibility callbacks arrive from the physics and render systems.
#include <string_view>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/op_value.h"

namespace qm {

class Collider;
struct Collision;
struct ControllerColliderHit;

class Behaviour : public Component {
 public:
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onBecameVisible() {}
  virtual void onBecameInvisible() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onCollisionEnter(Collision&) {}
  virtual void onControllerColliderHit(ControllerColliderHit&) {}

  // Runs the named operation of this behaviour once after `delay` seconds of game time.
  // Schedules are never cancelled; they end with the behaviour's object. An unknown name is a
  // log line.
  void invoke(std::string_view operation, float delay);
  // Runs it after `delay`, then every `period` seconds of game time.
  void invokeRepeating(std::string_view operation, float delay, float period);
  // Runs the named operation on this behaviour now; false when the class has no such operation.
  bool runOperation(std::string_view operation, const OpValue& value = {});

  bool hasStarted() const { return started_; }

 private:
  friend class World;
  bool started_ = false;
  bool removed_ = false;
};

}  // namespace qm
