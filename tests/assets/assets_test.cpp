// The build's generated assets match what the manifest promises to scene authors: every texture
// (and every frame of a strip) at its stated size, every material loading with the engine's own
// loader onto a made texture, every animation clip loading, every sound a readable, audible
// 16-bit PCM WAV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/field.h"
#include "platform/render/animation_clip.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Compares the build's generated files with the manifest, one test per manifest section. The PNG
// and WAV readers here work on raw bytes and hand back an empty optional for a file they reject,
// so a test can fail with a message instead of crashing. Materials, animation clips and sounds
// also go through an AssetStore rooted at the generated folder. The tests share only this path and
// the cached manifest, and those that need a store build their own, so they can run in any order.
const fs::path kGenerated = QM_GENERATED_DIR;

// A file that cannot be opened gives an empty vector rather than an error; the size checks at the
// top of pngSize and parseWav turn that into a rejection.
std::vector<unsigned char> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Json readJson(const fs::path& path) {
  std::ifstream in(path);
  return Json::parse(in);
}

// Parsed on the first call and kept until the program ends, so the loops over at(...).items() can
// hold references into it. A missing or malformed manifest throws inside the test that asked for
// it, not during static initialisation.
const Json& manifest() {
  static const Json json = readJson(QM_ASSET_MANIFEST);
  return json;
}

// Does no bounds check: the caller makes sure that at + 3 lies inside the buffer. Widening each
// byte before its shift keeps a high byte of 0x80 or more out of an int's sign bit.
uint32_t bigEndian32(const std::vector<unsigned char>& b, std::size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Lowest byte first, so 44 AC 00 00 (hex) reads as 44100. The caller checks the bounds here too.
uint32_t littleEndian32(const std::vector<unsigned char>& b, std::size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

// The bytes promote to int before the shift, and the result is at most 65535, so the cast loses
// nothing.
uint16_t littleEndian16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

struct Size {
  uint32_t width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// The pixel size from a PNG's header, or nothing when the file is not a PNG.
std::optional<Size> pngSize(const fs::path& path) {
  std::vector<unsigned char> b = readBytes(path);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 33 bytes are the 8-byte signature plus a whole IHDR chunk: length 4, type 4, data 13, checksum
  // 4. Testing the size first keeps the fixed offsets below in bounds.
  if (b.size() < 33 || !std::equal(kSignature, kSignature + 8, b.begin())) return std::nullopt;
  if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return std::nullopt;
  // The IHDR data starts at 16, after the signature, chunk length and type: width first, then
  // height.
  return Size{bigEndian32(b, 16), bigEndian32(b, 20)};
}

Size sizeOf(const Json& pair) {
  return Size{pair.at(0).get<uint32_t>(), pair.at(1).get<uint32_t>()};
}

// The samples are decoded as 16-bit whatever the header says, so they mean something only once
// format and bits have been checked. Channels would stay interleaved.
struct Wav {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;
};

// Walks the RIFF chunks; an error names what is wrong.
std::optional<Wav> parseWav(const std::vector<unsigned char>& b, std::string& error) {
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    error = "no RIFF/WAVE header";
    return std::nullopt;
  }
  // The stored RIFF size leaves out the first 8 bytes: a 1044-byte file must state 1036.
  if (littleEndian32(b, 4) + 8 != b.size()) {
    error = "the RIFF size does not match the file size";
    return std::nullopt;
  }
  Wav wav;
  bool haveFormat = false, haveData = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::string id(b.begin() + at, b.begin() + at + 4);
    uint32_t size = littleEndian32(b, at + 4);
    std::size_t body = at + 8;
    // Has to come before the chunk is read, because the reads below index the buffer unchecked.
    if (body + size > b.size()) {
      error = "chunk '" + id + "' runs past the end of the file";
      return std::nullopt;
    }
    // At least 16 bytes puts the bit depth at offset 14 in bounds. A shorter fmt chunk is passed
    // over and ends in the missing-chunk error.
    if (id == "fmt " && size >= 16) {
      wav.format = littleEndian16(b, body);
      wav.channels = littleEndian16(b, body + 2);
      wav.rate = littleEndian32(b, body + 4);
      wav.bits = littleEndian16(b, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      // An odd last byte is dropped: a size of 5 gives two samples.
      for (std::size_t i = body; i + 1 < body + size; i += 2) {
        wav.samples.push_back(static_cast<int16_t>(littleEndian16(b, i)));
      }
      haveData = true;
    }
    // RIFF pads chunks to an even length without counting the pad byte, so a size of 5 advances by
    // 6. Chunks of other kinds are stepped over the same way.
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) {
    error = "missing the fmt or the data chunk";
    return std::nullopt;
  }
  return wav;
}

TEST(Assets, EveryTextureAndFrameIsMadeAtItsSize) {
  ASSERT_FALSE(manifest().at("textures").empty());
  for (const auto& [name, entry] : manifest().at("textures").items()) {
    SCOPED_TRACE(name);
    std::optional<Size> size = pngSize(kGenerated / "textures" / (name + ".png"));
    ASSERT_TRUE(size) << "textures/" << name << ".png is missing or not a PNG";
    EXPECT_EQ(*size, sizeOf(entry.at("size")));
    if (!entry.contains("frames")) continue;
    const int frames = entry.at("frames").get<int>();
    const Size frameSize = sizeOf(entry.at("frameSize"));
    // Frames lie side by side: 4 frames of 64 pixels need a strip 256 wide.
    EXPECT_EQ(size->width, frameSize.width * frames) << "the strip is not `frames` frames wide";
    EXPECT_EQ(size->height, frameSize.height);
    // Stops the test on a wrong count, so that at(k) below stays in range.
    ASSERT_EQ(entry.at("frameTextures").size(), static_cast<std::size_t>(frames));
    for (int k = 0; k < frames; ++k) {
      std::string frame = entry.at("frameTextures").at(k).get<std::string>();
      EXPECT_EQ(frame, name + "_" + std::to_string(k));
      std::optional<Size> got = pngSize(kGenerated / "textures" / (frame + ".png"));
      ASSERT_TRUE(got) << "textures/" << frame << ".png is missing or not a PNG";
      EXPECT_EQ(*got, frameSize);
    }
  }
}

// The loaders the game itself uses, on a store that reads only the build's generated files.
void registerLoaders(AssetStore& store) {
  store.registerKind(std::string(Texture::kAssetKind), loadTexture);
  store.registerKind(std::string(Material::kAssetKind), loadMaterial);
  store.registerKind(std::string(AnimationClip::kAssetKind), loadAnimationClip);
}

TEST(Assets, EveryMaterialLoadsOntoAMadeTexture) {
  AssetStore store({kGenerated.string()});
  registerLoaders(store);
  ASSERT_FALSE(manifest().at("materials").empty());
  for (const auto& [name, entry] : manifest().at("materials").items()) {
    SCOPED_TRACE(name);
    Material* material = nullptr;
    // A FieldError becomes a failure that carries the traced name; a null result is reported
    // separately below.
    try {
      material = store.find<Material>(name);
    } catch (const FieldError& e) {
      FAIL() << e.what();
    }
    ASSERT_NE(material, nullptr) << "materials/" << name << ".json is missing";
    // Only a material that never shows (a quad for the cameras to see) may go without a picture.
    if (material->color().a > 0.0f) {
      EXPECT_NE(material->mainTexture(), nullptr) << "draws no texture";
    }
  }
}

TEST(Assets, EveryAnimationClipLoads) {
  AssetStore store({kGenerated.string()});
  registerLoaders(store);
  // Unlike the other sections, this one may be empty, and the test then passes.
  for (const auto& [name, entry] : manifest().at("animations").items()) {
    SCOPED_TRACE(name);
    AnimationClip* clip = nullptr;
    try {
      clip = store.find<AnimationClip>(name);
    } catch (const FieldError& e) {
      FAIL() << e.what();
    }
    ASSERT_NE(clip, nullptr) << "animations/" << name << ".json is missing";
    EXPECT_GT(clip->length(), 0.0f);
  }
}

TEST(Assets, EverySoundIsAnAudible16BitMonoWav) {
  AssetStore store({kGenerated.string()});
  ASSERT_FALSE(manifest().at("sounds").empty());
  for (const auto& [name, entry] : manifest().at("sounds").items()) {
    SCOPED_TRACE(name);
    fs::path path = kGenerated / "sounds" / (name + ".wav");
    // Without this a missing file would read as empty and be reported as a bad header.
    ASSERT_TRUE(fs::is_regular_file(path)) << "sounds/" << name << ".wav is missing";
    std::string error;
    std::optional<Wav> wav = parseWav(readBytes(path), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->format, 1) << "not PCM";
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bits, 16);
    EXPECT_EQ(wav->rate, 44100u);
    ASSERT_FALSE(wav->samples.empty());
    int peak = 0;
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : wav->samples) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 3000) << "too quiet to hear";
    // Samples over rate is the duration only for one channel: 22050 samples at 44100 last 0.5 s.
    double seconds = static_cast<double>(wav->samples.size()) / wav->rate;
    std::unique_ptr<AudioClip> clip = AudioClip::load(name, store);
    ASSERT_NE(clip, nullptr) << "the engine does not find the clip";
    EXPECT_NEAR(clip->length(), seconds, 0.01);
    // A sound without a loop entry counts as an effect.
    if (entry.value("loop", false)) {
      EXPECT_GT(seconds, 8.0) << "a music loop this short repeats too obviously";
    } else {
      EXPECT_LT(seconds, 4.0) << "an effect this long would hold a sound source";
    }
  }
}

}  // namespace
}  // namespace qm
