/*
 * Builds sound clips from files: load() turns a clip name into a path found through the store, and
 * fromFile() measures that file, so a finished clip carries only a path and a length, not samples.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/sound_file.h"
#include "platform/scene/asset_store.h"

namespace qm {

AudioClip::AudioClip(std::string name, std::string path, double lengthSeconds)
    : Asset(std::move(name)), path_(std::move(path)), length_(lengthSeconds) {}

std::unique_ptr<AudioClip> AudioClip::fromFile(std::string name, const std::string& path) {
  double length = soundFileLength(path);
  return std::make_unique<AudioClip>(std::move(name), path, length);
}

std::unique_ptr<AudioClip> AudioClip::load(std::string_view name, const AssetStore& store) {
  // The order decides: with both files present the WAV wins.
  for (const char* extension : {".wav", ".ogg"}) {
    std::string relative = "sounds/" + std::string(name) + extension;
    if (auto path = store.locate(relative)) return fromFile(std::string(name), *path);
  }
  return nullptr;
}

}  // namespace qm
