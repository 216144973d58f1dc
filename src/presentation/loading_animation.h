#pragma once
// A looping texture animation for loading indicators: it advances a fixed number of frames per
// rendered frame, so it keeps moving at any time scale (and runs faster at higher frame rates).
// The frames and the material are assets.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace qm {

class LoadingAnimation : public Behaviour {
  QM_CLASS(LoadingAnimation)
 public:
  float LoadingAnimationSpeed = 0.1f;  // frames per rendered frame
  float textureCount = 0.0f;           // frame counter; rounded, the frame shown
  std::vector<Ref<Texture>> LoadingAnimationTexture;
  Ref<Material> LoadingMaterial;

  void update() override;
  // One animation step.
  void Loading();

  static void describe(ClassBuilder<LoadingAnimation>& c);

 private:
  bool reported_ = false;
};

}  // namespace qm
