/*
 * Works out a sound's length from a few small reads. The first twelve bytes choose the format: a
 * WAV is walked chunk by chunk for its byte rate and data size, an Ogg Vorbis file gives its
 * sample rate at the front and its sample count near the end. Whatever does not fit ends in fail,
 * which throws with the path, so a returned length is never an error code.
 */
#include "platform/audio/sound_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/field.h"

namespace qm {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why) {
  throw FieldError(path + ": " + why);
}

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters: 44
// AC 00 00 (hex) gives 44100.
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::uint64_t le64(const unsigned char* p) { return le32(p) | std::uint64_t(le32(p + 4)) << 32; }

// Reads up to `count` bytes at `offset`; fewer at the end of the file.
std::vector<unsigned char> readAt(std::ifstream& in, std::uint64_t offset, std::size_t count) {
  std::vector<unsigned char> bytes(count);
  // An earlier read that hit the end leaves the stream failed, and the seek would then do nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(in ? count : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

double wavLength(std::ifstream& in, std::uint64_t fileSize, const std::string& path) {
  std::uint32_t byteRate = 0;
  std::uint64_t dataBytes = 0;
  // Kept apart from dataBytes so that an empty data chunk counts as found and gives 0 seconds.
  bool haveData = false;
  // Chunks may come in any order (LIST and fact chunks often sit between fmt and data).
  for (std::uint64_t offset = 12; offset + 8 <= fileSize;) {
    auto header = readAt(in, offset, 8);
    if (header.size() < 8) break;
    std::uint32_t size = le32(header.data() + 4);
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      auto fmt = readAt(in, offset + 8, 16);
      if (size < 16 || fmt.size() < 16) fail(path, "WAV fmt chunk is too short");
      byteRate = le32(fmt.data() + 8);
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      // Streamed recordings leave the size unset; the file's end bounds the data.
      dataBytes = std::min<std::uint64_t>(size, fileSize - offset - 8);
      haveData = true;
    }
    if (byteRate && haveData) break;
    // Chunks are padded to an even size that the size field leaves out: a size of 5 moves on by 8
    // + 5 + 1 = 14 bytes.
    offset += 8 + std::uint64_t(size) + (size & 1u);
  }
  if (!byteRate) fail(path, "WAV file has no fmt chunk with a byte rate");
  if (!haveData) fail(path, "WAV file has no data chunk");
  return static_cast<double>(dataBytes) / byteRate;
}

constexpr std::size_t kOggPageHeader = 27;

double oggLength(std::ifstream& in, std::uint64_t fileSize, const std::string& path) {
  auto first = readAt(in, 0, 4096);
  if (first.size() < kOggPageHeader || first[4] != 0) fail(path, "not an Ogg stream");
  std::size_t segments = first[26];
  // The segment table, one byte per segment, sits between page header and packet; with one segment
  // the packet starts at byte 28.
  std::size_t packet = kOggPageHeader + segments;
  static constexpr unsigned char kVorbisId[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  // The 16 bytes reach to the end of the sample rate, which is read from packet bytes 12 to 15.
  if (first.size() < packet + 16 || std::memcmp(first.data() + packet, kVorbisId, 7) != 0)
    fail(path, "not an Ogg Vorbis stream");
  std::uint32_t serial = le32(first.data() + 14);
  std::uint32_t rate = le32(first.data() + packet + 12);
  if (!rate) fail(path, "Ogg Vorbis header gives a sample rate of 0");

  // The last page of the stream carries the position of its last sample; pages are at most
  // 64 KiB, so the tail of the file holds it.
  constexpr std::size_t kTail = 65536 + 4096;
  std::uint64_t tailStart = fileSize > kTail ? fileSize - kTail : 0;
  auto tail = readAt(in, tailStart, static_cast<std::size_t>(fileSize - tailStart));
  // Searches backwards, so the first match is the last page. It starts where a whole 27-byte
  // header still fits, which keeps the reads below inside the tail; a shorter tail skips the loop.
  for (std::size_t i = tail.size() >= kOggPageHeader ? tail.size() - kOggPageHeader + 1 : 0;
       i-- > 0;) {
    const unsigned char* page = tail.data() + i;
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0 || le32(page + 14) != serial) continue;
    std::uint64_t granule = le64(page + 6);
    if (granule == ~std::uint64_t{0}) continue;  // no packet ends on this page
    // A granule of 441000 at 44100 samples a second gives 10 seconds.
    return static_cast<double>(granule) / rate;
  }
  fail(path, "Ogg stream has no final page");
}

}  // namespace

double soundFileLength(const std::string& path) {
  // Opened at the end so that tellg gives the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) fail(path, "cannot be read");
  auto fileSize = static_cast<std::uint64_t>(in.tellg());
  auto magic = readAt(in, 0, 12);
  if (magic.size() >= 12 && std::memcmp(magic.data(), "RIFF", 4) == 0 &&
      std::memcmp(magic.data() + 8, "WAVE", 4) == 0)
    return wavLength(in, fileSize, path);
  if (magic.size() >= 4 && std::memcmp(magic.data(), "OggS", 4) == 0)
    return oggLength(in, fileSize, path);
  fail(path, "neither a WAV nor an Ogg Vorbis file");
}

}  // namespace qm
