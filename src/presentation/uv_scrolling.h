#pragma once
// Drifts a material's texture offset at a constant rate in the late frame step, so backgrounds
// seem to move while nothing moves. It stands still while the run's gameplay is frozen (unless
// overrideStop) and scrolls freely in scenes without a run director. The offset only grows.
// Whether gameplay is frozen is the run's to say, and the run stands above the presentation: the
// game's registry hands its answer over (setGameplayStoppedCheck); without one, it never is.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace qm {

class UVScrolling : public Behaviour {
  QM_CLASS(UVScrolling)
 public:
  int materialIndex = 0;                  // the renderer's material, when bgMaterial is unset
  glm::vec2 uvAnimationRate{1.0f, 0.0f};  // texture units per second
  std::string textureName = "_MainTex";   // the texture property whose offset moves
  bool overrideStop = false;              // keep scrolling while gameplay is frozen
  // When set, this shared material scrolls (every renderer using it moves together) instead of
  // the renderer's own copy.
  Ref<Material> bgMaterial;

  void lateUpdate() override;

  glm::vec2 offset() const { return uvOffset; }

  // Whether the run's gameplay is frozen now (false with no run). A plain function, asked once a
  // frame by every scroller.
  using GameplayStoppedCheck = bool (*)();
  static void setGameplayStoppedCheck(GameplayStoppedCheck check) { gameplayStopped_ = check; }

  static void describe(ClassBuilder<UVScrolling>& c);

 private:
  Material* chosenMaterial();

  static inline GameplayStoppedCheck gameplayStopped_ = nullptr;

  glm::vec2 uvOffset{0.0f};
  bool reportedBadIndex_ = false;
};

}  // namespace qm
