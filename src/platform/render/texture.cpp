/*
 * Builds texture assets from a PNG's first 24 bytes or from pixels handed over in memory.
 * loadTexture asks the store for a path, readPngSize checks that file and returns its dimensions,
 * and the constructor keeps both; no picture data is decoded on the way.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/assets/asset_store.h"
#include "platform/core/field.h"

namespace qm {

Texture::Texture(std::string name, glm::ivec2 size, std::string path)
    : Asset(std::move(name)), size_(size), path_(std::move(path)) {}

// The byte count is not checked against the size here; TextureAtlas compares them on first draw
// and falls back to its white block on a mismatch.
Texture::Texture(std::string name, glm::ivec2 size, std::vector<std::uint8_t> rgba)
    : Asset(std::move(name)), size_(size), pixels_(std::move(rgba)) {}

glm::ivec2 readPngSize(const std::string& path) {
  // Signature (8 bytes), then the IHDR chunk: length (4), "IHDR" (4), width (4), height (4).
  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                              '\r', '\n', 0x1a, '\n'};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FieldError(path + ": cannot open the image");
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
      !std::equal(kSignature.begin(), kSignature.end(), head.begin()) ||
      std::string_view(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR")
    throw FieldError(path + ": not a PNG image");
  // PNG stores the most significant byte first: 00 00 04 00 gives 4 << 8 = 1024.
  auto bigEndian = [&](int at) {
    return static_cast<int>((std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
                            (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]));
  };
  glm::ivec2 size{bigEndian(16), bigEndian(20)};
  // A stored value with its top bit set turns negative in the cast to int, so this rejects it
  // along with zero.
  if (size.x <= 0 || size.y <= 0) throw FieldError(path + ": the image has no pixels");
  return size;
}

std::unique_ptr<Asset> loadTexture(std::string_view name, AssetStore& store) {
  auto path = store.locate("textures/" + std::string(name) + ".png");
  // Only a missing file gives nullptr; one that exists but is malformed throws from readPngSize.
  if (!path) return nullptr;
  return std::make_unique<Texture>(std::string(name), readPngSize(*path), *path);
}

}  // namespace qm
