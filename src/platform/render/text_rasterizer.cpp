#include "platform/render/text_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/background_work.h"
#include "platform/core/log.h"

namespace qm {

TextRasterizer::TextRasterizer() {
  if (TTF_Init() != 0) {
    logLine(std::string("Text is not drawn: SDL_ttf failed to start: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  // fontconfig reads every configuration file when it starts: on a thread of its own, so that
  // neither the first picture nor the first frame with text waits for it.
  fontSearch_ = startBackground(findSystemFont);
}

const std::string& TextRasterizer::fontPath() {
  if (fontSearch_.valid()) {
    fontPath_ = fontSearch_.get();
    if (fontPath_.empty()) logLine("Text is not drawn: no sans-serif font was found");
  }
  return fontPath_;
}

void TextRasterizer::prepare() {
  if (prepared_ || (fontSearch_.valid() && !backgroundReady(fontSearch_))) return;
  prepared_ = true;
  if (fontData_.empty() && !fontPath().empty()) readFontFile();
}

TextRasterizer::~TextRasterizer() {
  for (auto& [size, open] : fonts_)
    if (open.font) TTF_CloseFont(open.font);
  if (ttfStarted_) TTF_Quit();
}

void TextRasterizer::beginFrame() {
  ++frame_;
  for (auto open = fonts_.begin(); open != fonts_.end();) {
    // A size that failed to open stays, so that it is not tried (and reported) again.
    if (!open->second.font || frame_ - open->second.lastUsed <= kIdleFrames) {
      ++open;
      continue;
    }
    TTF_CloseFont(open->second.font);
    open = fonts_.erase(open);
  }
}

TTF_Font* TextRasterizer::fontFor(int linePixels) {
  if (auto found = fonts_.find(linePixels); found != fonts_.end()) {
    found->second.lastUsed = frame_;
    return found->second.font;
  }
  TTF_Font* font = nullptr;
  if (auto known = pointsFor_.find(linePixels); known != pointsFor_.end()) {
    font = openFont(known->second);  // opened before and closed since
  } else {
    // Point sizes are em heights; a line is taller than the em. Open at the em that gives the
    // wanted line height, measured on the font itself.
    int points = std::max(1, linePixels);
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (font) TTF_CloseFont(font);
      font = openFont(points);
      if (!font) break;
      pointsFor_[linePixels] = points;
      int skip = TTF_FontLineSkip(font);
      if (skip <= 0 || std::abs(skip - linePixels) <= 1) break;
      points = std::max(1, static_cast<int>(std::lround(points * double(linePixels) / skip)));
    }
  }
  if (!font) {
    logLine("Cannot open the font " + fontPath_ + ": " + TTF_GetError());
    fontPath_.clear();
  }
  fonts_.emplace(linePixels, OpenFont{font, frame_});
  return font;
}

void TextRasterizer::readFontFile() {
  SDL_RWops* file = SDL_RWFromFile(fontPath_.c_str(), "rb");
  const Sint64 size = file ? SDL_RWsize(file) : -1;
  if (size > 0) {
    fontData_.resize(static_cast<std::size_t>(size));
    if (SDL_RWread(file, fontData_.data(), 1, fontData_.size()) != fontData_.size())
      fontData_.clear();
  }
  if (file) SDL_RWclose(file);
}

TTF_Font* TextRasterizer::openFont(int points) {
  if (fontData_.empty()) readFontFile();
  if (fontData_.empty()) return TTF_OpenFont(fontPath_.c_str(), points);  // says why it fails
  return TTF_OpenFontRW(SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size())), 1,
                        points);
}

bool TextRasterizer::measure(std::string_view text, int linePixels, float lineSpacing,
                             glm::ivec2& size) {
  if (text.empty() || !available()) return false;
  TTF_Font* font = fontFor(linePixels);
  if (!font) return false;
  int width = 1, lines = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line(text.substr(start, end - start));
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) width = std::max(width, w);
    ++lines;
    start = end + 1;
  }
  int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
  size = {width, std::max(1, skip * (lines - 1) + TTF_FontHeight(font))};
  return true;
}

bool TextRasterizer::rasterize(std::string_view text, int linePixels, TextAlignment alignment,
                               float lineSpacing, Image& out) {
  if (text.empty() || !available()) return false;
  TTF_Font* font = fontFor(linePixels);
  if (!font) return false;

  std::vector<SDL_Surface*> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line(text.substr(start, end - start));
    // An empty line still takes its height; SDL_ttf refuses to draw "".
    lines.push_back(
        line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255}));
    start = end + 1;
  }
  int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
  int width = 1;
  for (SDL_Surface* s : lines)
    if (s) width = std::max(width, s->w);
  int lineBox = TTF_FontHeight(font);
  int height = std::max(1, skip * (static_cast<int>(lines.size()) - 1) + lineBox);

  out.size = {width, height};
  out.rgba.assign(std::size_t(width) * height * 4, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* s = lines[i];
    if (!s) continue;
    int x0 = alignment == TextAlignment::Left     ? 0
             : alignment == TextAlignment::Center ? (width - s->w) / 2
                                                  : width - s->w;
    int top = static_cast<int>(i) * skip;  // from the top of the image
    copyCoverage(s, x0, top, out);
    SDL_FreeSurface(s);
  }
  return true;
}

// Writes the line's coverage into `out` as premultiplied white, its top-left corner at (x0, top)
// counted from the image's top. The blended line comes with 32-bit pixels (SDL_ttf's ARGB) whose
// alpha is read where it is; any other layout is converted first.
void TextRasterizer::copyCoverage(SDL_Surface* line, int x0, int top, Image& out) {
  SDL_Surface* converted = nullptr;
  if (line->format->BytesPerPixel != 4 || line->format->Amask == 0) {
    converted = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted) return;
    line = converted;
  }
  const int alphaShift = line->format->Ashift;
  const int width = std::min(line->w, out.size.x - x0);
  if (width <= 0) {
    if (converted) SDL_FreeSurface(converted);
    return;
  }
  SDL_LockSurface(line);
  for (int y = 0; y < line->h && top + y < out.size.y; ++y) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(line->pixels) + y * line->pitch;
    std::uint8_t* p = out.pixel(x0, out.size.y - 1 - (top + y));
    for (int x = 0; x < width; ++x, p += 4) {
      std::uint32_t pixel;
      std::memcpy(&pixel, row + x * 4, sizeof(pixel));
      const auto a = static_cast<std::uint8_t>(pixel >> alphaShift);
      p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
    }
  }
  SDL_UnlockSurface(line);
  if (converted) SDL_FreeSurface(converted);
}

}  // namespace qm
