/*
 * Scans a PNG's chunk heads up to the first one that settles whether transparency is possible, or
 * checks in-memory alpha bytes directly; a read that fails before then answers false.
 */
#include "platform/render/texture_opacity.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "platform/render/texture.h"

namespace qm {

namespace {

// Widens each byte before its shift, as a first byte of 0x80 or more would overflow int; 00 00 00
// 0D gives 13.
std::uint32_t bigEndian(const unsigned char* b) {
  return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
         std::uint32_t(b[3]);
}

}  // namespace

bool pngIsOpaque(const std::string& path) {
  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                              '\r', '\n', 0x1a, '\n'};
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 8> signature{};
  if (!in.read(reinterpret_cast<char*>(signature.data()), signature.size()) ||
      signature != kSignature)
    return false;
  // Colour types 0 (grey), 2 (RGB) and 3 (palette) have no alpha channel; any of them can still
  // be made transparent by a tRNS chunk, which must come before the first IDAT.
  int colourType = -1;
  for (;;) {
    std::array<unsigned char, 8> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    const std::uint32_t length = bigEndian(head.data());
    const std::string_view type(reinterpret_cast<const char*>(&head[4]), 4);
    if (type == "IHDR") {
      std::array<unsigned char, 13> ihdr{};
      if (length != ihdr.size() || !in.read(reinterpret_cast<char*>(ihdr.data()), ihdr.size()))
        return false;
      // Bytes 0 to 7 are width and height, byte 8 the bit depth.
      colourType = ihdr[9];
      if (colourType != 0 && colourType != 2 && colourType != 3) return false;
      in.seekg(4, std::ios::cur);  // the chunk's CRC
    } else if (type == "tRNS") {
      return false;
    } else if (type == "IDAT" || type == "IEND") {
      // Still -1 when no IHDR came before, which answers false.
      return colourType >= 0;
    } else {
      // The length leaves out the 4-byte CRC; the sum is made in streamoff so that a length near
      // 2^32 does not wrap.
      in.seekg(std::streamoff(length) + 4, std::ios::cur);
    }
    if (!in) return false;
  }
}

bool textureIsOpaque(const Texture& texture) {
  // With neither pixels nor a path the answer is false.
  if (texture.pixels().empty()) return !texture.path().empty() && pngIsOpaque(texture.path());
  const auto& rgba = texture.pixels();
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

}  // namespace qm
