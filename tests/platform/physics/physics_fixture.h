#pragma once
// A fresh engine per test, helpers that place boxes and controllers in the x-y plane, and a
// behaviour that writes down every physics and visibility event its object receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "platform/physics/controller_collider_hit.h"
#include "platform/physics/rigidbody.h"
#include "support/frame_steps.h"

namespace qm::test {

// Writes "start", "trigger:OTHER", "collision:OTHER", "hit:OTHER", "visible", "invisible".
class EventProbe : public Behaviour {
  QM_CLASS(EventProbe)
 public:
  std::vector<std::string> events;
  std::vector<ControllerColliderHit> hits;

  void start() override { events.push_back("start"); }
  void onTriggerEnter(Collider& other) override {
    events.push_back("trigger:" + other.gameObject().name());
  }
  void onCollisionEnter(Collision& collision) override {
    events.push_back("collision:" + collision.gameObject.name());
  }
  void onControllerColliderHit(ControllerColliderHit& hit) override {
    events.push_back("hit:" + hit.gameObject.name());
    hits.push_back(hit);
  }
  void onBecameVisible() override { events.push_back("visible"); }
  void onBecameInvisible() override { events.push_back("invisible"); }

  // The events since the last call, without "start".
  std::vector<std::string> take() {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e != "start") out.push_back(e);
    events.clear();
    hits.clear();
    return out;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    EngineConfig config;
    config.seed = 1;
    engine_ = std::make_unique<Engine>(std::move(config));
  }

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine_->frame(kFrame);
  }

  // An object at `position` with a box collider of `size` (x-y; depth 1).
  BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec2 size,
                   bool trigger = false) {
    GameObject& object = world().createObject(name);
    object.transform().setPosition(position);
    auto& collider = object.addComponent<BoxCollider>();
    collider.setSize(glm::vec3(size, 1.0f));
    collider.setTrigger(trigger);
    return collider;
  }

  // A 2-unit-tall capsule of radius 0.5 centred on `position`.
  CharacterController& controller(const std::string& name, glm::vec3 position) {
    GameObject& object = world().createObject(name);
    object.transform().setPosition(position);
    return object.addComponent<CharacterController>();
  }

  EventProbe& probe(Component& on) { return on.gameObject().addComponent<EventProbe>(); }

  std::unique_ptr<Engine> engine_;
};

}  // namespace qm::test
