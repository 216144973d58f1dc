#pragma once
// Plays keyframed clips on its object (and children the clip names) on the game clock: a time
// scale of 0 holds it. One clip plays at a time; play(name) replaces the one playing. A clip with
// wrap mode "once" ends on its last pose; "loop" plays until stopped. With playAutomatically the
// default clip starts whenever the component becomes enabled; disabling it stops the clip and
// leaves the object where it was. The AnimationSystem samples every playing clip once a frame,
// after the schedules; a clip started during a frame shows its first pose at that sampling.
#include <string_view>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/animation_clip.h"

namespace qm {

class Renderer;
class TextMesh;

class Animation final : public Component {
  QM_CLASS(Animation)
 public:
  Ref<AnimationClip> clip;                // the default clip
  std::vector<Ref<AnimationClip>> clips;  // every clip play(name) may name
  bool playAutomatically = true;

  ~Animation() override;
  static void describe(ClassBuilder<Animation>& c);

  // Plays the default clip (the first of `clips` when `clip` is empty) from its start. False,
  // with a log line, when there is none or the component is not enabled on an active object.
  bool play();
  // Plays the clip of that name from `clip` or `clips`; false, with a log line, when none has it.
  bool play(std::string_view name);
  void stop();
  bool isPlaying() const { return playing_.get() != nullptr; }
  bool isPlaying(std::string_view name) const;
  // Seconds since the playing clip started (looping clips keep counting).
  float time() const { return time_; }

  // Moves the playing clip on by `deltaTime` seconds and applies its pose (AnimationSystem).
  void advance(float deltaTime);

  void onEnable() override;
  void onDisable() override;

 private:
  // What a run of curves with the same path acts on.
  struct Target {
    std::size_t firstCurve = 0, endCurve = 0;
    Ref<GameObject> object;  // empty: the path named no child
    Ref<Renderer> renderer;
    Ref<TextMesh> text;
  };
  bool start(AnimationClip* chosen);
  void bindTargets();
  void apply(float clipTime);
  void applyTo(const Target& target, float clipTime);

  Ref<AnimationClip> playing_;
  float time_ = 0;
  bool fresh_ = false;  // started since the last sampling: show the first pose, don't advance
  bool registered_ = false;
  std::vector<Target> targets_;
};

}  // namespace qm
