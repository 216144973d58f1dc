#include "platform/render/image_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qm {

void releaseDecoderThreadState() { SDL_TLSCleanup(); }

bool readImageFile(const std::string& path, Image& out, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  // SDL_PIXELFORMAT_RGBA32 is R, G, B, A in memory order. Most art already decodes so; a
  // conversion then would only hold a second copy of the picture for a moment.
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out.size = {rgba->w, rgba->h};
  out.rgba.resize(std::size_t(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  std::size_t rowBytes = std::size_t(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y)  // surfaces run top to bottom
    std::memcpy(&out.rgba[std::size_t(rgba->h - 1 - y) * rowBytes], src + y * rgba->pitch,
                rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool writePngFile(const std::string& path, const Image& image, std::string& error) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, image.size.x, image.size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  auto* dst = static_cast<std::uint8_t*>(surface->pixels);
  std::size_t rowBytes = std::size_t(image.size.x) * 4;
  for (int y = 0; y < image.size.y; ++y)
    std::memcpy(dst + y * surface->pitch, &image.rgba[std::size_t(image.size.y - 1 - y) * rowBytes],
                rowBytes);
  // The file is ours rather than SDL's: SDL closes its own without looking at the result, and a
  // full disk shows only when the last buffered bytes are written out at the close.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    SDL_FreeSurface(surface);
    return false;
  }
  SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
  bool saved = out && IMG_SavePNG_RW(surface, out, 1) == 0;  // frees `out`, leaves `file` open
  if (!saved) error = out ? IMG_GetError() : SDL_GetError();
  SDL_FreeSurface(surface);
  const bool writeFailed = std::ferror(file) != 0;
  const bool closeFailed = std::fclose(file) != 0;
  if (saved && (writeFailed || closeFailed)) {
    error = closeFailed ? std::strerror(errno) : "the file could not be written";
    saved = false;
  }
  return saved;
}

void premultiplyAlpha(Image& image) {
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    unsigned a = image.rgba[i + 3];
    for (int c = 0; c < 3; ++c)
      image.rgba[i + c] = static_cast<std::uint8_t>((image.rgba[i + c] * a + 127) / 255);
  }
}

}  // namespace qm
