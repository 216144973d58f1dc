#include <filesystem>

#include "platform/render/text_rasterizer.h"

namespace qm {

// A page has no system fonts to ask for: the game's data carries its own.
std::string findSystemFont() {
  constexpr const char* kPackedFont = "/data/fonts/DejaVuSans.ttf";
  std::error_code ec;
  return std::filesystem::is_regular_file(kPackedFont, ec) ? kPackedFont : "";
}

}  // namespace qm
