// The real game in a full-screen window on an X server of its own (Xvfb, no window manager):
// what it draws fills the screen edge to edge, and the run's HUD is laid out for that screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/image_file.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

bool xvfbAvailable() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct FullScreenRun {
  Image picture;
  nlohmann::json dump;
};

// A run the bot plays, seen at frame 600: frames take real time in a window, and by then the
// runner has walked in, the run has started and the HUD has shrunk into place.
FullScreenRun runFullScreen(glm::ivec2 screen, const std::filesystem::path& dir) {
  std::string size = std::to_string(screen.x) + "x" + std::to_string(screen.y);
  std::string command = "SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 " + size + "x24\" " +
                        QM_BINARY + " --fullscreen --scene gameplay --seed 3" + " --data-dir " +
                        (dir / "data").string() + " --frames 602 --autoplay --screenshot " +
                        (dir / "shot.png").string() + "@600 --dump " + (dir / "out.json").string() +
                        " >" + (dir / "log.txt").string() + " 2>&1";
  FullScreenRun run;
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::string error;
  EXPECT_TRUE(readImageFile((dir / "shot.png").string(), run.picture, error)) << error;
  std::ifstream in(dir / "out.json");
  if (in) run.dump = nlohmann::json::parse(in, nullptr, false);
  return run;
}

std::array<float, 4> screenRectOf(const nlohmann::json& dump, const std::string& path) {
  if (dump.is_object())
    for (const auto& object : dump["objects"])
      if (object["path"] == path && object.contains("screenRect"))
        return object["screenRect"].get<std::array<float, 4>>();
  ADD_FAILURE() << path << " is not drawn";
  return {0, 0, 0, 0};
}

TEST(FullScreenWindow, FillsTheScreenAndTheHudIsLaidOutForIt) {
  if (!xvfbAvailable()) GTEST_SKIP() << "no xvfb-run";
  for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    const test::TempFolder dir("fullscreen");
    FullScreenRun run = runFullScreen(screen, dir);
    ASSERT_EQ(run.picture.size, screen);
    // The world is drawn everywhere: no corner, and no strip along an edge, is left black.
    auto black = [&](int x, int y) {
      const std::uint8_t* p = run.picture.pixel(x, y);
      return p[0] < 8 && p[1] < 8 && p[2] < 8;
    };
    for (int i = 0; i <= 10; ++i) {
      int x = (screen.x - 1) * i / 10, y = (screen.y - 1) * i / 10;
      EXPECT_FALSE(black(x, screen.y - 1)) << "top edge at x " << x;
      EXPECT_FALSE(black(x, 0)) << "bottom edge at x " << x;
      EXPECT_FALSE(black(screen.x - 1, y)) << "right edge at y " << y;
      EXPECT_FALSE(black(0, y)) << "left edge at y " << y;
    }
    // The pause button sits in the screen's top right corner, as laid out for this shape.
    auto pause = screenRectOf(run.dump, "InGameUI/Hud/RightAnchor/pauseBtn");
    EXPECT_LE(pause[2], screen.x);
    EXPECT_GT(pause[2], 0.9f * screen.x);
    EXPECT_GT(pause[3], 0.85f * screen.y);
  }
}

}  // namespace
}  // namespace qm
