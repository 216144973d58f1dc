#include "platform/app/app_focus.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

TEST(AppFocus, ListenersHearEachRealChangeOnceInOrder) {
  AppFocus focus;
  std::vector<std::string> heard;
  focus.addListener([&](bool on) { heard.push_back(on ? "sound on" : "sound off"); });
  focus.addListener([&](bool on) { heard.push_back(on ? "input on" : "input off"); });
  focus.report(true);  // already focused: nothing to tell
  focus.report(false);
  focus.report(false);  // window managers repeat themselves
  EXPECT_FALSE(focus.focused());
  focus.report(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"sound off", "input off", "sound on", "input on"}));
}

}  // namespace
}  // namespace qm
