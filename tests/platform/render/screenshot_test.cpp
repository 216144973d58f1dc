// Screenshots taken by the real binary with no display: --headless draws the frames it saves on
// an offscreen GL ES surface.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/render/image_file.h"
#include "support/temp_folder.h"

namespace qm::test {
namespace {

using ::testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so each one writes into a temp folder of its own.
class Screenshot : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the binary on the showcase scene (fixture materials over the generated textures).
  int run(const std::string& arguments, std::string& output) {
    std::filesystem::path binary(QM_BINARY);
    // The roots are joined with colons and reach the shell unquoted, as do the other paths, so
    // none may hold spaces or shell characters.
    std::string roots = (binary.parent_path() / "generated").string() + ":" + QM_TEST_FIXTURES +
                        ":" + binary.parent_path().string();
    // 2>&1 folds stderr into the pipe, so the tests can search one string for messages from either
    // stream.
    std::string command = "QUILLMARSH_DATA_ROOTS=" + roots + " " + binary.string() +
                          " --headless --scene render_showcase --data-dir " + path("data") + " " +
                          arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // Reads to end of file before pclose, so the child can neither block on a full pipe nor lose
    // its reader midway.
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      output.append(buffer.data(), got);
    int raw = pclose(pipe);
    // pclose gives a wait status, not an exit code; an abnormal end gives -1, as a failed popen
    // does.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  test::TempFolder dir_{"shot"};
};

TEST_F(Screenshot, HeadlessRunSavesTheFramesAskedForAtTheScreenSize) {
  if (!std::filesystem::exists(std::filesystem::path(QM_BINARY).parent_path() /
                               "generated/textures"))
    GTEST_SKIP() << "the build made no textures";
  std::string output;
  int status = run("--frames 4 --screen 480x270 --screenshot " + path("a.png") +
                       "@1 --screenshot " + path("b.png") + "@3",
                   output);
  // Checked before the status, so that a machine without offscreen GL skips instead of failing.
  if (output.find("Screenshots cannot be taken") != std::string::npos)
    GTEST_SKIP() << "no offscreen GL here: " << output;
  ASSERT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("Saved the screenshot " + path("a.png")));

  Image image;
  std::string error;
  ASSERT_TRUE(readImageFile(path("b.png"), image, error)) << error;
  EXPECT_EQ(image.size, glm::ivec2(480, 270));
  // 27 px per unit around the centre (240, 135): the rim of a coin is gold, the jump button green,
  // the sky light blue and the ground brown.
  auto at = [&](glm::vec2 world) {
    // Rows count upwards with world y: the coin at (-1.25, 1.2) is read at column 206, row 167,
    // and the ground at y -4.5 at row 13. Points must stay within about 8.8 units sideways and 5
    // up or down to fall inside the image.
    const std::uint8_t* p =
        image.pixel(static_cast<int>(240 + world.x * 27), static_cast<int>(135 + world.y * 27));
    return glm::ivec3(p[0], p[1], p[2]);
  };
  glm::ivec3 coin = at({-1.25f, 1.2f}), jump = at({-7.3f, -3.8f}), sky = at({2.0f, 4.0f});
  glm::ivec3 ground = at({-0.5f, -4.5f});
  EXPECT_TRUE(coin.r > 180 && coin.g > 120 && coin.b < 110)
      << coin.r << "," << coin.g << "," << coin.b;
  EXPECT_TRUE(jump.g > 150 && jump.r < 150) << jump.r << "," << jump.g << "," << jump.b;
  // Falling red, green, blue makes a brown; the cap on red keeps a bright gold from passing.
  EXPECT_TRUE(ground.r > ground.g && ground.g > ground.b && ground.r < 160)
      << ground.r << "," << ground.g << "," << ground.b;
  EXPECT_TRUE(sky.b > 180 && sky.b >= sky.r) << sky.r << "," << sky.g << "," << sky.b;
}

TEST_F(Screenshot, OneThatCannotBeWrittenFailsTheRun) {
  std::string output;
  // On Linux /dev/full opens normally but refuses writes with a disk-full error, so the save fails
  // even when the tests run as root.
  int status = run(
      "--frames 3 --screen 480x270 --screenshot /dev/full@1 --dump " + path("out.json"), output);
  if (output.find("Screenshots cannot be taken") != std::string::npos)
    GTEST_SKIP() << "no offscreen GL here: " << output;
  EXPECT_EQ(status, 2) << output;
  EXPECT_THAT(output, HasSubstr("Cannot save the screenshot /dev/full: "));
  EXPECT_THAT(output, HasSubstr("quillmarsh: cannot save the screenshot /dev/full"));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("Saved the screenshot")));
  EXPECT_TRUE(std::filesystem::exists(path("out.json"))) << "the rest of the run still happens";
}

}  // namespace
}  // namespace qm::test
