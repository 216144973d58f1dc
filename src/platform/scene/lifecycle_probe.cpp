/*
 * Counts every lifecycle call in a field and passes the event's name to note, which logs it when
 * logEvents is set.
 */
#include "platform/scene/lifecycle_probe.h"

#include "platform/core/log.h"

namespace qm {

void LifecycleProbe::describe(ClassBuilder<LifecycleProbe>& c) {
  c.field("label", &LifecycleProbe::label);
  c.field("logEvents", &LifecycleProbe::logEvents);
  c.field("pingEvery", &LifecycleProbe::pingEvery);
  c.field("enables", &LifecycleProbe::enables);
  c.field("starts", &LifecycleProbe::starts);
  c.field("updates", &LifecycleProbe::updates);
  c.field("lateUpdates", &LifecycleProbe::lateUpdates);
  c.field("disables", &LifecycleProbe::disables);
  c.field("pings", &LifecycleProbe::pings);
  // The schedule made in start names this operation by the same string, so the two must change
  // together.
  c.op("Ping", &LifecycleProbe::ping);
}

void LifecycleProbe::note(const char* event) {
  if (logEvents) logLine(label + " " + event);
}

void LifecycleProbe::onEnable() {
  ++enables;
  note("onEnable");
}

void LifecycleProbe::start() {
  ++starts;
  note("start");
  // The first Ping comes after one full interval; zero or a negative value schedules nothing.
  if (pingEvery > 0.0f) invokeRepeating("Ping", pingEvery, pingEvery);
}

void LifecycleProbe::update() {
  ++updates;
  // The count goes on every frame, but the first call alone is logged.
  if (updates == 1) note("update");
}

void LifecycleProbe::lateUpdate() {
  ++lateUpdates;
  if (lateUpdates == 1) note("lateUpdate");
}

void LifecycleProbe::onDisable() {
  ++disables;
  note("onDisable");
}

void LifecycleProbe::ping() {
  ++pings;
  note("Ping");
}

}  // namespace qm
