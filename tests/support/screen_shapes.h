#pragma once
// The landscape screens the game is laid out for, from 5:4 to 21:9, a phone's cut-outs and bars
// on some, for the layout tests to walk through; and the test name each shape gives.
#include <gtest/gtest.h>

#include <cctype>
#include <glm/glm.hpp>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/app_host.h"

namespace qm::test {

struct ScreenShape {
  const char* name;
  glm::ivec2 screen;
  SafeAreaInsets insets{};
};

inline void PrintTo(const ScreenShape& shape, std::ostream* out) { *out << shape.name; }

// Every landscape shape, then `more` of a suite's own.
inline std::vector<ScreenShape> landscapeShapes(std::initializer_list<ScreenShape> more = {}) {
  std::vector<ScreenShape> shapes{
      {"5:4", {1280, 1024}},
      {"4:3", {1024, 768}},
      {"3:2", {960, 640}},
      {"16:10", {1280, 800}},
      {"5:3", {800, 480}},
      {"16:9", {1920, 1080}},
      {"854x480", {854, 480}},
      {"19.5:9", {2340, 1080}},
      {"20:9", {2400, 1080}},
      {"21:9", {2520, 1080}},
      {"20:9 with a cut-out each side and a home bar", {2400, 1080}, {132, 0, 132, 63}},
      {"16:10 with a status bar", {1280, 800}, {0, 48, 0, 0}},
  };
  shapes.insert(shapes.end(), more);
  return shapes;
}

// The shape's name as a test's: what is neither a letter nor a digit becomes '_'.
inline std::string shapeTestName(const ::testing::TestParamInfo<ScreenShape>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

}  // namespace qm::test
