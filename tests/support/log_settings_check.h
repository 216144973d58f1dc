#pragma once
// Fails any test that ends with the log's settings not as it found them, and puts them back, so
// that one test's leak shows up as that test's failure instead of as noise in every later one.
#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace qm::test {

class LogSettingsCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { toStderr_ = logToStderr(); }
  // Listeners hear a test's end in reverse order, so this one, appended last, reports before the
  // printer writes the test's verdict.
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (logToStderr() == toStderr_) return;
    ADD_FAILURE() << "the test left the log's stderr copy " << (toStderr_ ? "off" : "on")
                  << "; use test::LogSettingsGuard to change it for a scope";
    setLogToStderr(toStderr_);
  }

 private:
  bool toStderr_ = false;
};

}  // namespace qm::test
