#pragma once
// A looping texture animation on a shared material, timed by game time: it advances by
// animationSpeed frames per second and stands still while the time scale is 0. Every object
// drawn with the material shows the same frame. The frames and the material are assets.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace qm {

class TextureChange : public Behaviour {
  QM_CLASS(TextureChange)
 public:
  std::vector<Ref<Texture>> GameObjTextrues;  // the frames, in order
  Ref<Material> GameObjMaterial;
  float textureCount = 0.0f;    // frame counter; rounded, the frame shown
  float animationSpeed = 0.0f;  // frames per second

  void update() override;

  static void describe(ClassBuilder<TextureChange>& c);

 private:
  void TextureChangeForGameObj();
  bool reported_ = false;
};

}  // namespace qm
