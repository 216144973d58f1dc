/*
 * Turns an animation clip's JSON document into an AnimationClip and works out a curve's value at a
 * given time. Loading goes from the asset's document down through its curves to their keys, and
 * each level hands a longer JSON pointer to the next, so that an error names the exact value at
 * fault. Sampling relies on those checks: it reads the first and last key without testing for an
 * empty list and searches the keys by time, so a curve built any other way must also have at least
 * one key, in time order.
 */
#include "platform/render/animation_clip.h"

#include <algorithm>

#include "platform/assets/asset_store.h"
#include "platform/assets/json_asset_file.h"

namespace qm {

namespace {

struct PropertyName {
  std::string_view name;
  AnimatedProperty property;
};
// The names a document may use, matched exactly. A new property needs an entry here and a mention
// in readProperty's error text.
constexpr PropertyName kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ}, {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},       {"scale.z", AnimatedProperty::ScaleZ},
    {"rotation.x", AnimatedProperty::RotationX}, {"rotation.y", AnimatedProperty::RotationY},
    {"rotation.z", AnimatedProperty::RotationZ}, {"alpha", AnimatedProperty::Alpha},
};

// A fault in the document, with the JSON pointer of the value at fault.
[[noreturn]] void fault(const std::string& pointer, const std::string& message) {
  throw FieldError(pointer.empty() ? message : pointer + ": " + message);
}

AnimatedProperty readProperty(const Json& value, const std::string& pointer) {
  if (value.is_string())
    for (const PropertyName& known : kProperties)
      if (value.get<std::string>() == known.name) return known.property;
  fault(pointer, "expected one of position.x/y/z, scale.x/y/z, rotation.x/y/z (degrees) or alpha");
}

std::vector<AnimationKey> readKeys(const Json& value, const std::string& pointer) {
  if (!value.is_array() || value.empty())
    fault(pointer, "expected a non-empty array of [seconds, value] keys");
  std::vector<AnimationKey> keys;
  keys.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& key = value[i];
    std::string at = pointer + "/" + std::to_string(i);
    if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
      fault(at, "expected [seconds, value]");
    AnimationKey read{key[0].get<float>(), key[1].get<float>()};
    if (read.time < 0) fault(at, "a key's time cannot be negative");
    // Equal times pass and make a jump: with keys [0, 0], [1, 0], [1, 5], [2, 5] the value is 0
    // just before second 1 and 5 from there on.
    if (!keys.empty() && read.time < keys.back().time) fault(at, "keys must be in time order");
    keys.push_back(read);
  }
  return keys;
}

AnimationCurve readCurve(const Json& value, const std::string& pointer) {
  if (!value.is_object()) fault(pointer, "expected a curve object");
  AnimationCurve curve;
  if (auto path = value.find("path"); path != value.end()) {
    if (!path->is_string()) fault(pointer + "/path", "expected a string");
    curve.path = path->get<std::string>();
  }
  auto property = value.find("property");
  if (property == value.end()) fault(pointer, "a curve needs a \"property\"");
  curve.property = readProperty(*property, pointer + "/property");
  auto keys = value.find("keys");
  if (keys == value.end()) fault(pointer, "a curve needs \"keys\"");
  curve.keys = readKeys(*keys, pointer + "/keys");
  return curve;
}

}  // namespace

float AnimationCurve::sample(float time) const {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key later than `time`. The two returns above make sure it is neither the first key
  // nor the end, so the key before it exists. With keys [0, 10] and [2, 20], time 0.5 is a quarter
  // of the way along and gives 12.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& key) { return t < key.time; });
  const AnimationKey& before = *(next - 1);
  float span = next->time - before.time;
  float along = span > 0 ? (time - before.time) / span : 1.0f;
  return before.value + (next->value - before.value) * along;
}

AnimationClip::AnimationClip(std::string name, std::vector<AnimationCurve> curves,
                             WrapMode wrapMode, float length)
    : Asset(std::move(name)), curves_(std::move(curves)), wrapMode_(wrapMode), length_(length) {
  // Brings curves with the same path together, since Animation binds each run of them to one
  // target; the stable sort keeps the document's order within a path.
  std::stable_sort(
      curves_.begin(), curves_.end(),
      [](const AnimationCurve& a, const AnimationCurve& b) { return a.path < b.path; });
}

std::unique_ptr<AnimationClip> AnimationClip::fromJson(std::string name, const Json& document) {
  if (!document.is_object()) fault("", "expected an animation clip object");
  WrapMode wrap = WrapMode::Once;
  if (auto mode = document.find("wrapMode"); mode != document.end()) {
    // A value that is not a string equals neither name, so it ends in the same error.
    if (*mode == "loop")
      wrap = WrapMode::Loop;
    else if (*mode != "once")
      fault("/wrapMode", "expected \"once\" or \"loop\"");
  }
  auto curvesJson = document.find("curves");
  if (curvesJson == document.end() || !curvesJson->is_array())
    fault("/curves", "expected an array of curves");
  std::vector<AnimationCurve> curves;
  float lastKey = 0;
  for (std::size_t i = 0; i < curvesJson->size(); ++i) {
    curves.push_back(readCurve((*curvesJson)[i], "/curves/" + std::to_string(i)));
    lastKey = std::max(lastKey, curves.back().keys.back().time);
  }
  // Without a "length" the clip ends at its latest key, or at 0 when the array of curves is empty.
  // A given length may be shorter or longer than the keys; past its last key a curve holds that
  // key's value.
  float length = lastKey;
  if (auto given = document.find("length"); given != document.end()) {
    if (!given->is_number() || given->get<float>() < 0)
      fault("/length", "expected a length in seconds, 0 or more");
    length = given->get<float>();
  }
  return std::make_unique<AnimationClip>(std::move(name), std::move(curves), wrap, length);
}

std::unique_ptr<Asset> loadAnimationClip(std::string_view name, AssetStore& store) {
  auto file = readJsonAsset(store, "animations", name, "the animation clip");
  if (!file) return nullptr;
  try {
    return AnimationClip::fromJson(std::string(name), file->document);
  } catch (const FieldError& e) {
    // Puts the file's path in front of the pointer, which alone would not tell which clip is at
    // fault.
    throw FieldError(file->path + ": " + e.what());
  }
}

}  // namespace qm
