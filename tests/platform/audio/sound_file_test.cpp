/*
 * Builds small WAV and Ogg Vorbis files in memory, writes them to a scratch folder and checks what
 * soundFileLength makes of them. Good files must give their length in seconds; bad ones must throw
 * a FieldError whose text holds the path and the reason. The Ogg bytes carry only what a length
 * reader needs, so their packets are filler that no decoder could play.
 */
#include "platform/audio/sound_file.h"

#include <gmock/gmock.h>

#include "platform/core/field.h"
#include "sound_fixtures.h"
#include "support/temp_folder.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string oggPage(std::uint8_t type, std::uint64_t granule, std::uint32_t serial,
                    const std::string& packet) {
  std::string page = "OggS";
  page.push_back(0);
  page.push_back(static_cast<char>(type));
  putLe(page, static_cast<std::uint32_t>(granule), 4);
  putLe(page, static_cast<std::uint32_t>(granule >> 32), 4);
  putLe(page, serial, 4);
  putLe(page, 0, 4);  // sequence
  putLe(page, 0, 4);  // checksum: the length reader does not verify it
  page.push_back(1);
  // One lacing value describes the whole packet, so a packet must stay under 255 bytes; 255 would
  // mean it continues in a further segment.
  page.push_back(static_cast<char>(packet.size()));
  return page + packet;
}

// The pages of an Ogg Vorbis stream as far as its length goes: the identification header, a
// page of another stream and a page that ends no packet, then the final page.
std::string oggVorbisBytes(std::uint32_t rate, std::uint64_t samples) {
  std::string id;
  id.push_back(1);
  id += "vorbis";
  putLe(id, 0, 4);
  id.push_back(1);
  putLe(id, rate, 4);
  putLe(id, 0, 4);
  putLe(id, 96000, 4);
  putLe(id, 0, 4);
  id.push_back(static_cast<char>(0xB8));
  id.push_back(1);
  const std::uint32_t serial = 0x1234;
  // The third page holds the stream's length: 66150 samples at 44100 Hz give 1.5 s. The two pages
  // after it must not count, one for its foreign serial, the other for its granule of all ones,
  // which marks that no packet ends there.
  return oggPage(2, 0, serial, id) + oggPage(0, samples / 2, serial, std::string(200, 'a')) +
         oggPage(4, samples, serial, std::string(100, 'b')) +
         oggPage(4, 999999999, 0x9999, std::string(10, 'c')) +
         oggPage(0, ~std::uint64_t{0}, serial, std::string(50, 'd'));
}

TEST(SoundFile, LengthComesFromTheHeader) {
  struct Case {
    const char* label;
    std::string bytes;
    double seconds;
  } cases[] = {
      {"mono16", wavBytes(0.25, {22050, 1, 16}), 0.25},
      {"stereo16", wavBytes(1.0, {44100, 2, 16}), 1.0},
      {"mono8", wavBytes(0.5, {11025, 1, 8}), 0.5},
      {"list_chunk_odd_size", wavBytes(0.3, {8000, 1, 16}, 7), 0.3},
      {"ogg_vorbis", oggVorbisBytes(44100, 44100 * 3 / 2), 1.5},
  };
  const TempFolder scratch("sound-file");
  for (const Case& c : cases) {
    fs::path path = scratch / (std::string(c.label) + (c.label[0] == 'o' ? ".ogg" : ".wav"));
    writeFile(path, c.bytes);
    EXPECT_NEAR(soundFileLength(path.string()), c.seconds, 1e-4) << c.label;
  }
}

TEST(SoundFile, BadFilesNameTheFileAndTheFault) {
  std::string noData = wavBytes(0.1);
  // The replacement is as long as the original, so the chunk sizes still add up and only the
  // chunk's name is wrong.
  noData.replace(noData.find("data"), 4, "junk");
  std::string vorbisLess = oggVorbisBytes(44100, 1000);
  vorbisLess.replace(vorbisLess.find("vorbis"), 6, "OpusHd");
  struct Case {
    const char* label;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"text.wav", "just some text", "neither a WAV nor an Ogg Vorbis file"},
      {"nodata.wav", noData, "no data chunk"},
      {"opus.ogg", vorbisLess, "not an Ogg Vorbis stream"},
      {"empty.wav", "", "neither a WAV"},
  };
  const TempFolder scratch("sound-file");
  for (const Case& c : cases) {
    fs::path path = scratch / c.label;
    writeFile(path, c.bytes);
    try {
      soundFileLength(path.string());
      ADD_FAILURE() << c.label << " was accepted";
    } catch (const FieldError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path.string())) << c.label;
      EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.label;
    }
  }
  // With no file to read, only the exception type is checked.
  EXPECT_THROW(soundFileLength((scratch / "missing.wav").string()), FieldError);
}

}  // namespace
}  // namespace qm::test
