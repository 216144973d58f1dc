/*
 * Plays one clip at a time by splitting its curves into per-object targets when it starts, then
 * writing sampled values to those targets on each advance. Both play() overloads end in start(),
 * which sets playing_ and rebuilds targets_; the AnimationSystem then drives advance(), which goes
 * through apply() and applyTo(). The targets hold index ranges into the curves of playing_, so
 * they fit no other clip. Enabling registers the component with the system; disabling stops the
 * clip and takes the component off again.
 */
#include "platform/render/animation.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/animation_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"

namespace qm {

void Animation::describe(ClassBuilder<Animation>& c) {
  c.field("clip", &Animation::clip);
  c.field("clips", &Animation::clips);
  c.field("playAutomatically", &Animation::playAutomatically);
}

Animation::~Animation() {
  // An engine shutting down deletes objects without onDisable; leave no stale entry behind.
  if (registered_)
    if (AnimationSystem* system = AnimationSystem::current()) system->remove(*this);
}

// Only the first entry of clips stands in for an empty clip: if that entry is empty too, this
// fails even when later ones are set.
bool Animation::play() {
  AnimationClip* chosen = clip.get();
  if (!chosen && !clips.empty()) chosen = clips.front().get();
  if (!chosen) {
    logLine("animation: \"" + gameObject().name() + "\" has no default clip to play");
    return false;
  }
  return start(chosen);
}

bool Animation::play(std::string_view name) {
  // The default clip is tried before the list and the first match wins, so a later clip of the
  // same name is not reached.
  if (clip && clip->name() == name) return start(clip.get());
  for (const Ref<AnimationClip>& each : clips)
    if (each && each->name() == name) return start(each.get());
  logLine("animation: \"" + gameObject().name() + "\" has no clip \"" + std::string(name) + "\"");
  return false;
}

// chosen must not be null. A refused start returns before any state changes; starting the clip
// that already plays rewinds it to 0.
bool Animation::start(AnimationClip* chosen) {
  if (!isActiveAndEnabled()) {
    logLine("animation: \"" + gameObject().name() + "\" cannot play \"" + chosen->name() +
            "\" while disabled");
    return false;
  }
  // Set before bindTargets(), which reads the curves through playing_.
  playing_ = chosen;
  time_ = 0;
  fresh_ = true;
  bindTargets();
  return true;
}

// Objects keep the last pose written. targets_ stays filled, but advance() does nothing while
// playing_ is empty.
void Animation::stop() {
  playing_.reset();
  time_ = 0;
  fresh_ = false;
}

bool Animation::isPlaying(std::string_view name) const {
  const AnimationClip* current = playing_.get();
  return current && current->name() == name;
}

// Relies on the clip keeping curves of equal path adjacent. Paths "", "", "Icon" give two targets,
// with the ranges [0, 2) and [2, 3).
void Animation::bindTargets() {
  targets_.clear();
  const auto& curves = playing_->curves();
  for (std::size_t i = 0; i < curves.size();) {
    Target target;
    target.firstCurve = i;
    bool animatesAlpha = false;
    while (i < curves.size() && curves[i].path == curves[target.firstCurve].path)
      animatesAlpha |= curves[i++].property == AnimatedProperty::Alpha;
    target.endCurve = i;

    const std::string& path = curves[target.firstCurve].path;
    Transform* found = path.empty() ? &transform() : transform().find(path);
    if (!found) {
      logLine("animation: \"" + gameObject().name() + "\" has no child \"" + path +
              "\" for clip \"" + playing_->name() + "\"");
    } else {
      target.object = &found->gameObject();
      target.renderer = found->gameObject().getComponent<Renderer>();
      target.text = found->gameObject().getComponent<TextMesh>();
      if (animatesAlpha && !target.renderer && !target.text)
        logLine("animation: \"" + found->gameObject().name() +
                "\" has no renderer or text for the alpha of clip \"" + playing_->name() + "\"");
    }
    // A path that named no child still gets a target, with an empty object that applyTo() skips,
    // so the clip's other curves play on.
    targets_.push_back(target);
  }
}

void Animation::advance(float deltaTime) {
  const AnimationClip* current = playing_.get();
  if (!current) return;
  // With frames of 0.5 s, a clip of length 1.5 is sampled at 0, 0.5, 1.0 and 1.5.
  if (fresh_)
    fresh_ = false;
  else
    time_ += deltaTime;
  float length = current->length();
  if (current->wrapMode() == WrapMode::Once && time_ >= length) {
    // The pose is taken at exactly length even if the frame overshot it, and before stop(), since
    // applyTo() reads the curves through playing_.
    apply(length);
    stop();
    return;
  }
  // time_ itself is not wrapped: at 3.25 with length 1.5 the loop samples 0.25. A zero length
  // skips fmod, which would give NaN.
  apply(current->wrapMode() == WrapMode::Loop && length > 0 ? std::fmod(time_, length) : time_);
}

void Animation::apply(float clipTime) {
  for (const Target& target : targets_) applyTo(target, clipTime);
}

// Position and scale are read once, changed per axis by the curves and written back at most once,
// so axes without a curve keep their values. The range tests rely on AnimatedProperty listing
// position, scale, rotation and then alpha, each in x, y, z order.
void Animation::applyTo(const Target& target, float clipTime) {
  GameObject* object = target.object.get();
  if (!object) return;
  Transform& t = object->transform();
  glm::vec3 position = t.localPosition(), scale = t.localScale();
  glm::vec3 euler{0.0f};
  bool moved = false, scaled = false, turned = false;
  const auto& curves = playing_->curves();
  for (std::size_t i = target.firstCurve; i < target.endCurve; ++i) {
    const AnimationCurve& curve = curves[i];
    float value = curve.sample(clipTime);
    auto property = static_cast<int>(curve.property);
    if (curve.property <= AnimatedProperty::PositionZ) {
      position[property - static_cast<int>(AnimatedProperty::PositionX)] = value;
      moved = true;
    } else if (curve.property <= AnimatedProperty::ScaleZ) {
      // ScaleY minus ScaleX is 1, the index of y in the vector.
      scale[property - static_cast<int>(AnimatedProperty::ScaleX)] = value;
      scaled = true;
    } else if (curve.property <= AnimatedProperty::RotationZ) {
      // Axes the clip leaves alone keep the object's own angles.
      if (!turned) euler = t.localEulerAngles();
      euler[property - static_cast<int>(AnimatedProperty::RotationX)] = value;
      turned = true;
    } else if (Renderer* renderer = target.renderer.get()) {
      // When the object has both a renderer and a text, only the renderer's material takes the
      // alpha. Red, green and blue are kept.
      Material& material = renderer->material();
      glm::vec4 color = material.color();
      color.a = value;
      material.setColor(color);
    } else if (TextMesh* text = target.text.get()) {
      glm::vec4 color = text->color();
      color.a = value;
      text->setColor(color);
    }
  }
  if (moved) t.setLocalPosition(position);
  if (scaled) t.setLocalScale(scale);
  if (turned) t.setLocalEulerAngles(euler);
}

void Animation::onEnable() {
  if (AnimationSystem* system = AnimationSystem::current()) {
    system->add(*this);
    // Remembered so that onDisable() and the destructor look for the system only after a real
    // add().
    registered_ = true;
  }
  // The check keeps a component without clips from logging a missing default each time it is
  // enabled.
  if (playAutomatically && (clip || !clips.empty())) play();
}

void Animation::onDisable() {
  stop();
  if (registered_)
    if (AnimationSystem* system = AnimationSystem::current()) system->remove(*this);
  registered_ = false;
}

}  // namespace qm
