/*
 * Asks fontconfig which installed file best matches a generic sans-serif request and returns its
 * path, or an empty string when no configuration loads or nothing matches.
 */
#include <fontconfig/fontconfig.h>

#include "platform/render/text_rasterizer.h"

namespace qm {

std::string findSystemFont() {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:style=Book"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      path = reinterpret_cast<const char*>(file);
    // `file` points into `match`, so its text is copied into `path` before this.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

}  // namespace qm
