#pragma once
// Test behaviours that write what happens to them into a shared journal, and a fixture that
// gives each test a fresh engine with progress kept in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "support/frame_steps.h"

namespace qm::test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

// Records every lifecycle call as "NAME:event", NAME being its object's name.
class Recorder : public Behaviour {
  QM_CLASS(Recorder)
 public:
  int hits = 0;
  float speed = 1.5f;
  std::string note;
  Ref<GameObject> target;
  Ref<Recorder> peer;
  std::vector<int> numbers;
  int calls = 0;  // run state: dumped and copied, never read from a file

  void onEnable() override { record("onEnable"); }
  void start() override { record("start"); }
  void update() override { record("update"); }
  void lateUpdate() override { record("lateUpdate"); }
  void onDisable() override { record("onDisable"); }
  void Hit() {
    ++hits;
    record("Hit");
  }
  void Add(float amount) { speed += amount; }

  static void describe(ClassBuilder<Recorder>& c) {
    c.field("hits", &Recorder::hits);
    c.field("speed", &Recorder::speed);
    c.field("note", &Recorder::note);
    c.field("target", &Recorder::target);
    c.field("peer", &Recorder::peer);
    c.field("numbers", &Recorder::numbers);
    c.field("calls", &Recorder::calls).setStateOnly(true);
    c.op("Hit", &Recorder::Hit);
    c.op("Add", &Recorder::Add);
  }

  void record(const char* event) { journal().push_back(gameObject().name() + ":" + event); }
};

// A behaviour whose scene entry must name its target.
class NeedsTarget : public Behaviour {
  QM_CLASS(NeedsTarget)
 public:
  Ref<GameObject> target;
  static void describe(ClassBuilder<NeedsTarget>& c) {
    c.field("target", &NeedsTarget::target).setRequired(true);
  }
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    TypeRegistry::instance().add<Recorder>();
    TypeRegistry::instance().add<NeedsTarget>();
    journal().clear();
    EngineConfig config;
    config.seed = 1;
    engine_ = std::make_unique<Engine>(std::move(config));
  }
  ~EngineTest() override { engine_.reset(); }

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  void frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) engine_->frame(dt);
  }
  std::vector<std::string> takeJournal() {
    std::vector<std::string> out;
    out.swap(journal());
    return out;
  }

  std::unique_ptr<Engine> engine_;
};

}  // namespace qm::test
