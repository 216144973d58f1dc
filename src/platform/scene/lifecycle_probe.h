#pragma once
// A diagnostic behaviour for fixture scenes and end-to-end runs: counts its lifecycle calls in
// fields (so a --dump shows them) and, with `logEvents`, logs each one as "LABEL event".
// Its operation "Ping" counts and logs too, for schedules and messages in fixtures.
#include <string>

#include "platform/core/behaviour.h"

namespace qm {

class LifecycleProbe final : public Behaviour {
  QM_CLASS(LifecycleProbe)
 public:
  std::string label = "probe";
  bool logEvents = false;
  float pingEvery = 0.0f;  // > 0: start schedules Ping after this many seconds, repeating
  int enables = 0, starts = 0, updates = 0, lateUpdates = 0, disables = 0, pings = 0;

  void onEnable() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;
  void ping();

  static void describe(ClassBuilder<LifecycleProbe>& c);

 private:
  void note(const char* event);
};

}  // namespace qm
