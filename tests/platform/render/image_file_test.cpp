/*
 * Sends a generated picture through the PNG writer and back through the image reader, then makes
 * writes fail on purpose. Success is judged by equal size and bytes, failure by a false return
 * together with a filled error string.
 */
#include "platform/render/image_file.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace qm::test {
namespace {

Image checkerboard() {
  Image image;
  image.size = {64, 48};
  image.rgba.resize(64 * 48 * 4);
  // Alpha varies along with the colours: the first pixel is 0, 7, 14, 21, so losing or forcing
  // alpha would show.
  for (std::size_t i = 0; i < image.rgba.size(); ++i)
    image.rgba[i] = static_cast<std::uint8_t>(i * 7 % 256);
  return image;
}

TEST(PngFile, WrittenPictureReadsBackTheSame) {
  const TempFolder dir("png");
  const std::string path = (dir / "round_trip.png").string();
  Image written = checkerboard();
  std::string error;
  ASSERT_TRUE(writePngFile(path, written, error)) << error;
  Image read;
  ASSERT_TRUE(readImageFile(path, read, error)) << error;
  EXPECT_EQ(read.size, written.size);
  EXPECT_EQ(read.rgba, written.rgba);
}

TEST(PngFile, AWriteThatFailsIsReportedWithItsCause) {
  struct Case {
    const char* path;
    const char* cause;
  };
  // A full disk shows only once bytes go out; a missing folder at the open.
  for (Case c : {Case{"/dev/full", ""}, Case{"/no/such/folder/shot.png", "No such file"}}) {
    // Fresh for each case, so text from the previous failure cannot satisfy the checks.
    std::string error;
    EXPECT_FALSE(writePngFile(c.path, checkerboard(), error)) << c.path;
    EXPECT_FALSE(error.empty()) << c.path;
    EXPECT_THAT(error, ::testing::HasSubstr(c.cause)) << c.path;
  }
}

}  // namespace
}  // namespace qm::test
