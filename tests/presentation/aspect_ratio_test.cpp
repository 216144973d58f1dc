/*
 * Checks that AspectRatio::GetAspectRatio turns a width and height into a small ratio, through
 * both its integer and its glm::vec2 overload. A table of screen sizes pins the returned pairs, a
 * second test pins the text logged when the debug flag is set, and the last covers sizes that have
 * no ratio. The two logging tests read their LogCapture once, at the end, so one list has to
 * account for the calls made before it.
 */
#include "presentation/aspect_ratio.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/log_settings_guard.h"

namespace qm {
namespace {

struct Size {
  int width, height;
  glm::vec2 ratio;
};

// Width comes first in both pairs, so 1600 x 2560 gives 5:8 and not 8:5. Large terms can still be
// exact: 1024 and 600 share no factor above 8, which leaves 128:75.
const std::vector<Size> kScreens = {
    {1920, 1080, {16, 9}},
    {1280, 720, {16, 9}},
    {2560, 1440, {16, 9}},
    {1600, 900, {16, 9}},
    {1280, 800, {8, 5}},
    {1920, 1200, {8, 5}},
    {1024, 768, {4, 3}},
    {2048, 1536, {4, 3}},
    {960, 640, {3, 2}},
    {480, 320, {3, 2}},
    {1280, 1024, {5, 4}},
    {800, 480, {5, 3}},
    {1280, 768, {5, 3}},
    {2160, 1080, {2, 1}},
    {1440, 720, {2, 1}},
    {2280, 1080, {19, 9}},
    {2960, 1440, {37, 18}},
    {1024, 600, {128, 75}},
    {854, 480, {137, 77}},    // approximate: exactly
                              // 427 : 240
    {1366, 768, {233, 131}},  // approximate: exactly 683 : 384
    {1600, 2560, {5, 8}},     // portrait
    {1080, 1920, {9, 16}},
    {1, 1, {1, 1}},
    {768, 768, {1, 1}},
    {4096, 4096, {1, 1}},
};

TEST(AspectRatio, ReducesCommonScreenSizes) {
  for (const Size& s : kScreens) {
    EXPECT_EQ(AspectRatio::GetAspectRatio(s.width, s.height), s.ratio)
        << s.width << "x" << s.height;
    // The real-valued overload agrees for whole sizes.
    EXPECT_EQ(AspectRatio::GetAspectRatio(glm::vec2(s.width, s.height)), s.ratio)
        << s.width << "x" << s.height;
  }
}

TEST(AspectRatio, DebugLogsOneLineAfterTheSearch) {
  test::LogSettingsGuard quiet(false);
  LogCapture log;
  EXPECT_EQ(AspectRatio::GetAspectRatio(1920, 1080, true), glm::vec2(16, 9));
  EXPECT_EQ(AspectRatio::GetAspectRatio(854, 480, true), glm::vec2(137, 77));
  EXPECT_EQ(AspectRatio::GetAspectRatio(glm::vec2(1920, 1080), true), glm::vec2(16, 9));
  // 1280.5 / 800 is 1.600625, and times 5 that is 8.003125: the call returns the term as 8, while
  // the log line keeps the fraction.
  EXPECT_EQ(AspectRatio::GetAspectRatio(glm::vec2(1280.5f, 800), true), glm::vec2(8, 5));
  // With the flag false or left out nothing may be logged; the four expected lines below belong to
  // the four calls above.
  AspectRatio::GetAspectRatio(1920, 1080, false);
  AspectRatio::GetAspectRatio(glm::vec2(1920, 1080), false);
  AspectRatio::GetAspectRatio(1920, 1080);
  AspectRatio::GetAspectRatio(glm::vec2(1920, 1080));
  // The first term is the unrounded product, so the near miss of 854 x 480 shows.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Aspect ratio is 16:9 (Resolution: 1920x1080)",
                             "Aspect ratio is 136.99583:77 (Resolution: 854x480)",
                             "Aspect ratio is 16:9 (Resolution: 1920x1080)",
                             "Aspect ratio is 8.003125:5 (Resolution: 1280.5x800)",
                         }));
}

TEST(AspectRatio, SizesOfZeroOrLessOrNotFiniteGiveZeroAndLogNothing) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  test::LogSettingsGuard quiet(false);
  LogCapture log;
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {0, 1080}, {1920, 0}, {0, 0}, {-1920, 1080}, {1920, -1080}}) {
    EXPECT_EQ(AspectRatio::GetAspectRatio(x, y, true), glm::vec2(0, 0)) << x << "x" << y;
  }
  // The last pair is finite and positive, but 3e38 / 1e-38 overflows a float to infinity, so
  // checking the two inputs alone would not catch it.
  for (glm::vec2 xy : {glm::vec2(0, 1080), glm::vec2(1920, 0), glm::vec2(-1, 1),
                       glm::vec2(kNaN, 1080), glm::vec2(1920, kNaN), glm::vec2(kInf, 1080),
                       glm::vec2(1920, kInf), glm::vec2(3e38f, 1e-38f)}) {
    EXPECT_EQ(AspectRatio::GetAspectRatio(xy, true), glm::vec2(0, 0)) << xy.x << "x" << xy.y;
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace qm
