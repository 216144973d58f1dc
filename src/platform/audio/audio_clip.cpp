/*
 * Builds clips from sound files, including ones still on their way, which start with an endless
 * length and get the real one through fileArrived.
 */
#include "platform/audio/audio_clip.h"

#include <filesystem>
#include <limits>

#include "platform/assets/asset_store.h"
#include "platform/audio/sound_file.h"

namespace qm {

AudioClip::AudioClip(std::string name, std::string path, double lengthSeconds)
    : Asset(std::move(name)), path_(std::move(path)), length_(lengthSeconds) {}

std::unique_ptr<AudioClip> AudioClip::fromFile(std::string name, const std::string& path) {
  double length = soundFileLength(path);
  return std::make_unique<AudioClip>(std::move(name), path, length);
}

std::unique_ptr<AudioClip> AudioClip::load(std::string_view name, const AssetStore& store) {
  // A file that can be located wins over one still on its way, whatever the extensions.
  for (const char* extension : {".wav", ".ogg"}) {
    std::string relative = "sounds/" + std::string(name) + extension;
    if (auto path = store.locate(relative)) return fromFile(std::string(name), *path);
  }
  // Here .ogg is asked for first, so it is the one awaited when both are arriving.
  for (const char* extension : {".ogg", ".wav"}) {
    std::string relative = "sounds/" + std::string(name) + extension;
    if (!store.arrivals().arriving(relative) || store.roots().empty()) continue;
    // Where the page writes it: under the first data root.
    std::string path = (std::filesystem::path(store.roots().front()) / relative).string();
    // Built directly and not through fromFile, which would try to read a header that may not be
    // there yet.
    auto clip = std::make_unique<AudioClip>(std::string(name), std::move(path),
                                            std::numeric_limits<double>::infinity());
    clip->arrivingPath_ = std::move(relative);
    return clip;
  }
  return nullptr;
}

void AudioClip::fileArrived(std::string_view relativePath) {
  if (arrivingPath_.empty() || relativePath != arrivingPath_) return;
  // Cleared before the header is read, so arriving() turns false even when that read throws, and a
  // repeated notice is ignored.
  arrivingPath_.clear();
  try {
    length_ = soundFileLength(path_);
  } catch (const std::exception&) {
    // Left endless: the back end's own decode reports what is wrong with the file.
  }
}

}  // namespace qm
