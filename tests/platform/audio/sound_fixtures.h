#pragma once
// Sound files made on the spot for audio tests, and a fixture whose engine finds them under
// sounds/ in a data root of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/engine/engine.h"
#include "support/frame_steps.h"
#include "support/temp_folder.h"

namespace qm::test {

struct WavFormat {
  int rate = 22050;
  int channels = 1;
  int bits = 16;
};

inline void putLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A PCM WAV of `seconds` of a quiet 440 Hz tone. `extraChunk` puts a LIST chunk of that many
// bytes (odd sizes get the pad byte) between fmt and data, as editors do.
inline std::string wavBytes(double seconds, WavFormat f = {}, int extraChunk = 0) {
  int frames = static_cast<int>(std::lround(seconds * f.rate));
  int blockAlign = f.channels * f.bits / 8;
  std::string data;
  for (int i = 0; i < frames; ++i) {
    double sample = 0.2 * std::sin(2 * M_PI * 440.0 * i / f.rate);
    for (int c = 0; c < f.channels; ++c) {
      if (f.bits == 8)
        putLe(data, static_cast<std::uint32_t>(128 + sample * 127), 1);
      else
        putLe(data, static_cast<std::uint32_t>(static_cast<std::int16_t>(sample * 32767)), 2);
    }
  }
  std::string out = "RIFF";
  std::string body = "WAVE";
  body += "fmt ";
  putLe(body, 16, 4);
  putLe(body, 1, 2);
  putLe(body, f.channels, 2);
  putLe(body, f.rate, 4);
  putLe(body, f.rate * blockAlign, 4);
  putLe(body, blockAlign, 2);
  putLe(body, f.bits, 2);
  if (extraChunk > 0) {
    body += "LIST";
    putLe(body, extraChunk, 4);
    body += std::string(extraChunk + (extraChunk & 1), 'x');
  }
  body += "data";
  putLe(body, static_cast<std::uint32_t>(data.size()), 4);
  body += data;
  putLe(out, static_cast<std::uint32_t>(body.size()), 4);
  return out + body;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// An engine whose only data root is a fresh folder; sounds are written into it per test.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() { std::filesystem::create_directories(root_ / "sounds"); }

  void addWav(const std::string& name, double seconds, WavFormat format = {}) {
    writeFile(root_ / "sounds" / (name + ".wav"), wavBytes(seconds, format));
  }
  Engine& startEngine() {
    EngineConfig config;
    config.seed = 1;
    config.dataRoots = {root_.string()};
    engine_ = std::make_unique<Engine>(std::move(config));
    return *engine_;
  }
  AudioClip& clip(const std::string& name) {
    AudioClip* found = engine_->assets().find<AudioClip>(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  AudioSystem& audio() { return *engine_->subsystem<AudioSystem>(); }
  NullAudioBackend& silent() { return *audio().nullBackend(); }
  void frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) engine_->frame(dt);
  }

  TempFolder root_{"audio"};  // outlives the engine that reads from it
  std::unique_ptr<Engine> engine_;
};

}  // namespace qm::test
