#pragma once
// An image asset: its size in pixels and where its pixels come from (a PNG file under the data
// roots, or RGBA bytes given in memory). Headless runs only read the PNG header; the GL back end
// decodes and uploads on first draw. Textures are owned by the AssetStore for the app run.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"

namespace qm {

class AssetStore;

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Bilinear, Point };

class Texture final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "texture";

  // A texture backed by a PNG file whose size is already known.
  Texture(std::string name, glm::ivec2 size, std::string path);
  // A texture from RGBA8 pixels, rows bottom to top (size.x * size.y * 4 bytes).
  Texture(std::string name, glm::ivec2 size, std::vector<std::uint8_t> rgba);

  std::string_view assetKind() const override { return kAssetKind; }

  glm::ivec2 size() const { return size_; }
  int width() const { return size_.x; }
  int height() const { return size_.y; }
  // The PNG file, empty for an in-memory texture.
  const std::string& path() const { return path_; }
  // The in-memory pixels, empty for a file texture.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  TextureWrap wrapMode() const { return wrap_; }
  void setWrapMode(TextureWrap wrap) { wrap_ = wrap; }
  TextureFilter filterMode() const { return filter_; }
  void setFilterMode(TextureFilter filter) { filter_ = filter; }

 private:
  glm::ivec2 size_;
  std::string path_;
  std::vector<std::uint8_t> pixels_;
  TextureWrap wrap_ = TextureWrap::Repeat;
  TextureFilter filter_ = TextureFilter::Bilinear;
};

// The width and height in a PNG file's header; throws FieldError naming the file when it is not
// a readable PNG.
glm::ivec2 readPngSize(const std::string& path);

// The AssetStore loader for "texture": textures/NAME.png under the data roots, nullptr when
// there is no such file.
std::unique_ptr<Asset> loadTexture(std::string_view name, AssetStore& store);

}  // namespace qm
