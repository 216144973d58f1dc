/*
 * Runs operations by name, at once or through the runtime's scheduler. invoke and invokeRepeating
 * look the name up when called, so an unknown one is logged then and schedules nothing.
 */
#include "platform/core/behaviour.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace qm {

namespace {
const Op* lookUp(const Behaviour& behaviour, std::string_view operation) {
  const Op* op = behaviour.classInfo().op(operation);
  if (!op)
    logLine(std::string(behaviour.typeName()) + " has no operation named " +
            std::string(operation));
  return op;
}
}  // namespace

void Behaviour::invoke(std::string_view operation, float delay) {
  if (const Op* op = lookUp(*this, operation)) {
    Runtime& runtime = Runtime::current();
    // The due time is absolute: a delay of 2 at game time 10 gives 12. Period 0 means a single
    // run.
    runtime.scheduler().schedule(*this, *op, runtime.clock().time + delay, 0.0);
  }
}

void Behaviour::invokeRepeating(std::string_view operation, float delay, float period) {
  if (const Op* op = lookUp(*this, operation)) {
    Runtime& runtime = Runtime::current();
    runtime.scheduler().schedule(*this, *op, runtime.clock().time + delay, period);
  }
}

bool Behaviour::runOperation(std::string_view operation, const OpValue& value) {
  const Op* op = classInfo().op(operation);
  if (!op) return false;
  op->call(*this, value);
  // True means the name was found, even if the operation rejected its argument.
  return true;
}

}  // namespace qm
