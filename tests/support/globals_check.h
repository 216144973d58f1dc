#pragma once
// Fails any test that ends with a process-wide setting not as it found it, and puts the setting
// back, so that one test's leak shows up as that test's failure instead of as noise or a
// failure in some later one. Checked: the log's stderr copy, and the environment variables that
// change what a program started by a later test does (LogSettingsGuard and EnvironmentGuard
// keep a change to either inside a test).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/log.h"

namespace qm::test {

class GlobalsCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    toStderr_ = logToStderr();
    for (std::size_t i = 0; i < kVariables.size(); ++i) variables_[i] = variable(kVariables[i]);
  }
  // Listeners hear a test's end in reverse order, so this one, appended last, reports before the
  // printer writes the test's verdict.
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (logToStderr() != toStderr_) {
      ADD_FAILURE() << "the test left the log's stderr copy " << (toStderr_ ? "off" : "on")
                    << "; use test::LogSettingsGuard to change it for a scope";
      setLogToStderr(toStderr_);
    }
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      const std::optional<std::string>& before = variables_[i];
      if (variable(kVariables[i]) == before) continue;
      ADD_FAILURE() << "the test left " << kVariables[i] << " changed (it was "
                    << (before ? "\"" + *before + "\"" : "unset")
                    << "); use test::EnvironmentGuard to change it for a scope";
      if (before)
        setenv(kVariables[i], before->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
  }

 private:
  static constexpr std::array<const char*, 1> kVariables{"SDL_VIDEODRIVER"};

  static std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

  bool toStderr_ = false;
  std::array<std::optional<std::string>, kVariables.size()> variables_;
};

}  // namespace qm::test
