#pragma once
// Keyframed curves that an Animation component plays on an object and its children: local
// position, local scale and local rotation (Euler degrees) per axis, and colour alpha (of the
// renderer's own material, or of a text mesh). Values are linear between keys and held before the
// first key and after the last. Clips are assets owned by the AssetStore.
//
// animations/NAME.json:
//   {"wrapMode": "once" | "loop",   (optional, "once")
//    "length": 1.5,                  (optional seconds; the last key's time)
//    "curves": [{"path": "Icon",     (optional child path from the animated object)
//                "property": "position.x" | "position.y" | "position.z" | "scale.x" | ... |
//                            "rotation.z" | "alpha",
//                "keys": [[0, 1], [0.5, 0.2]]}]}   ([seconds, value], times not decreasing)
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/field.h"

namespace qm {

class AssetStore;

enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  RotationX,
  RotationY,
  RotationZ,
  Alpha
};

// Once: the clip stops on its last pose at its end. Loop: it starts over, forever.
enum class WrapMode { Once, Loop };

struct AnimationKey {
  float time;  // seconds from the clip's start
  float value;
};

struct AnimationCurve {
  std::string path;  // '/'-separated child names; empty for the animated object itself
  AnimatedProperty property;
  std::vector<AnimationKey> keys;  // at least one, by time

  float sample(float time) const;
};

class AnimationClip final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "animation clip";

  // Curves with the same path end up next to each other, so a player visits each target once.
  AnimationClip(std::string name, std::vector<AnimationCurve> curves, WrapMode wrapMode,
                float length);
  std::string_view assetKind() const override { return kAssetKind; }

  const std::vector<AnimationCurve>& curves() const { return curves_; }
  WrapMode wrapMode() const { return wrapMode_; }
  float length() const { return length_; }

  // Builds a clip from the JSON above; throws FieldError with the JSON pointer of the fault.
  static std::unique_ptr<AnimationClip> fromJson(std::string name, const Json& document);

 private:
  std::vector<AnimationCurve> curves_;
  WrapMode wrapMode_;
  float length_;
};

// The AssetStore loader for "animation clip": animations/NAME.json under the data roots; nullptr
// when there is no such file; a bad file throws FieldError naming the file and the JSON pointer.
std::unique_ptr<Asset> loadAnimationClip(std::string_view name, AssetStore& store);

}  // namespace qm
