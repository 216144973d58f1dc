#pragma once
// Keeps a test's change to the log's settings inside the test: the guard remembers whether lines
// go to stderr and puts that back when it goes out of scope, however the test leaves (a failed
// ASSERT included). Without it, a test that turns the stderr copy on for the ones after it floods
// the full run's output with lines no suite prints alone.
#include "platform/core/log.h"

namespace qm::test {

class LogSettingsGuard {
 public:
  LogSettingsGuard() : toStderr_(logToStderr()) {}
  // Sets the stderr copy for the guard's scope.
  explicit LogSettingsGuard(bool toStderr) : LogSettingsGuard() { setLogToStderr(toStderr); }
  ~LogSettingsGuard() { setLogToStderr(toStderr_); }
  LogSettingsGuard(const LogSettingsGuard&) = delete;
  LogSettingsGuard& operator=(const LogSettingsGuard&) = delete;

 private:
  bool toStderr_;
};

}  // namespace qm::test
