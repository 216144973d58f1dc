#pragma once
// A sound that sources play: a WAV or Ogg Vorbis file under sounds/ in the data roots. Its length
// is read from the file's header when the clip loads, so every back end (the silent one too)
// agrees on how long it plays. Clips live in the AssetStore for the whole app run. A music file
// still on its way (a browser page's staged download) gives a clip that is arriving: it counts
// as endless until its file is in, when its length is read, and the back end starts it then.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/asset.h"

namespace qm {

class AssetStore;

class AudioClip final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "sound";

  // `path` is the file the clip plays; `lengthSeconds` its duration.
  AudioClip(std::string name, std::string path, double lengthSeconds);

  std::string_view assetKind() const override { return kAssetKind; }
  const std::string& path() const { return path_; }
  double length() const { return length_; }
  bool arriving() const { return !arrivingPath_.empty(); }
  void fileArrived(std::string_view relativePath) override;

  // Reads the header of the file at `path`; throws FieldError naming the file when it is not a
  // WAV or Ogg Vorbis file it can measure.
  static std::unique_ptr<AudioClip> fromFile(std::string name, const std::string& path);
  // The clip called `name` from sounds/NAME.wav, else sounds/NAME.ogg (an arriving clip when
  // that file is still on its way); nullptr when neither exists. This is the AssetStore loader
  // for the kind.
  static std::unique_ptr<AudioClip> load(std::string_view name, const AssetStore& store);

 private:
  std::string path_;
  double length_;
  std::string arrivingPath_;  // relative to the data roots, while the file is on its way
};

}  // namespace qm
