#pragma once
// Turns strings into images with SDL2_ttf, in the system's sans-serif font found through
// fontconfig. Output is white with coverage in alpha, premultiplied, rows bottom to top, so a
// text's colour is applied as a tint when drawn. Fonts are opened once per size, all from one
// copy of the font file in memory, and a size is closed again once no text has used it for
// kIdleFrames drawn frames (counted by beginFrame(); without it sizes are kept): each open size
// holds its own glyph cache, and a text whose size tweens passes many. The font is looked up on
// another thread from construction on; its first use waits for it.
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/image_file.h"
#include "platform/render/text_mesh.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace qm {

class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // False when no font could be found or opened (logged once); nothing is drawn then.
  bool available() { return !fontPath().empty(); }
  const std::string& fontPath();
  // Reads the font file once its lookup has finished, without waiting for it, so that the first
  // text drawn does not pay for it; a frame with nothing else to do calls it.
  void prepare();

  // Draws `text` (lines split at '\n') with lines `linePixels` tall times `lineSpacing`.
  // Returns false for empty text or when no font is available.
  bool rasterize(std::string_view text, int linePixels, TextAlignment alignment, float lineSpacing,
                 Image& out);
  // The size in pixels rasterize() gives the same text, without drawing it.
  bool measure(std::string_view text, int linePixels, float lineSpacing, glm::ivec2& size);

  // Long enough that a text shown again after a pause, or tweening back and forth, finds its
  // sizes still open.
  static constexpr int kIdleFrames = 300;
  // Once per drawn frame: closes the sizes nothing measured or drew for kIdleFrames frames.
  void beginFrame();
  // Font sizes open now.
  int openSizes() const { return static_cast<int>(fonts_.size()); }

 private:
  TTF_Font* fontFor(int linePixels);
  TTF_Font* openFont(int points);
  void readFontFile();
  static void copyCoverage(SDL_Surface* line, int x0, int top, Image& out);

  std::string fontPath_;
  // The font file, read once: every size opens from memory instead of reading the file again
  // (and, while it draws, seeking in it for each glyph).
  std::vector<std::uint8_t> fontData_;
  bool prepared_ = false;
  bool ttfStarted_ = false;
  std::future<std::string> fontSearch_;  // findSystemFont(), until fontPath() takes it
  struct OpenFont {
    TTF_Font* font = nullptr;  // nullptr when it could not be opened
    std::int64_t lastUsed = 0;
  };
  std::map<int, OpenFont> fonts_;  // by line height in pixels
  // The point size each line height was opened at, so that a size closed and needed again is
  // opened once rather than searched for anew.
  std::map<int, int> pointsFor_;
  std::int64_t frame_ = 0;
};

// The file of the default sans-serif font, or "" when there is none: fontconfig's choice on the
// desktop, the font packed with the game's data in the browser.
std::string findSystemFont();

}  // namespace qm
