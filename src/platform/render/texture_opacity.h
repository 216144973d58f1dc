#pragma once
// Whether every texel of a texture is fully opaque, known without decoding it: a PNG file that
// has no alpha channel and no transparency chunk cannot hold a transparent pixel; in-memory
// pixels are checked. Opaque textures can be drawn without blending.
#include <string>

namespace qm {

class Texture;

// True when the texture can hold no transparency. False when in doubt (an unreadable file, a
// PNG with an alpha channel even if every pixel happens to be opaque). Reads the file's first
// chunks: call it once per texture, not per frame.
bool textureIsOpaque(const Texture& texture);

// The same for a PNG file on its own.
bool pngIsOpaque(const std::string& path);

}  // namespace qm
