#include "platform/render/text_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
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

TextRasterizer::~TextRasterizer() {
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRasterizer::fontFor(int linePixels) {
  if (auto found = fonts_.find(linePixels); found != fonts_.end()) return found->second;
  // Point sizes are em heights; a line is taller than the em. Open at the em that gives the
  // wanted line height, measured on the font itself.
  TTF_Font* font = nullptr;
  int points = std::max(1, linePixels);
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (font) TTF_CloseFont(font);
    font = TTF_OpenFont(fontPath_.c_str(), points);
    if (!font) break;
    int skip = TTF_FontLineSkip(font);
    if (skip <= 0 || std::abs(skip - linePixels) <= 1) break;
    points = std::max(1, static_cast<int>(std::lround(points * double(linePixels) / skip)));
  }
  if (!font) {
    logLine("Cannot open the font " + fontPath_ + ": " + TTF_GetError());
    fontPath_.clear();
  }
  fonts_.emplace(linePixels, font);
  return font;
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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) continue;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && top + y < height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      int outY = height - 1 - (top + y);
      for (int x = 0; x < rgba->w && x0 + x < width; ++x) {
        std::uint8_t a = row[x * 4 + 3];
        std::uint8_t* p = out.pixel(x0 + x, outY);
        p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
  }
  return true;
}

}  // namespace qm
