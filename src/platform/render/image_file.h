#pragma once
// RGBA8 images in memory and their PNG files. Rows run bottom to top (the GL convention and the
// engine's: texture coordinate (0, 0) is the lower-left corner).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace qm {

struct Image {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgba;  // size.x * size.y * 4 bytes, straight (not premultiplied)

  std::uint8_t* pixel(int x, int y) { return &rgba[(std::size_t(y) * size.x + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const { return &rgba[(std::size_t(y) * size.x + x) * 4]; }
};

// Decodes a PNG (or any format SDL_image reads); false with `error` set when it cannot.
bool readImageFile(const std::string& path, Image& out, std::string& error);
// Frees what the decoder keeps for the calling thread (SDL's error text after a failed read),
// which a thread SDL did not start would otherwise leave behind when it ends. Only for such
// threads, at the end of their work: on the main thread it would drop SDL's own state too.
void releaseDecoderThreadState();
// Writes a PNG; false with `error` set when it cannot.
bool writePngFile(const std::string& path, const Image& image, std::string& error);

// Multiplies colour by alpha in place (the form the GL back end blends in).
void premultiplyAlpha(Image& image);

}  // namespace qm
