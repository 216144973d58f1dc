#pragma once
// The frame-flipping rule of the game's texture animations: a float counter that goes back to 0
// once it is past the last frame, shows frame round(counter) (halves to the even neighbour, so
// the first and last frames get half the time of the others), then moves on by `step`.
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "shared/rounding.h"

namespace qm {

// One step on `material`'s main texture. A counter below 0 is taken as past the end too, so no
// counter ever names a frame that is not there. Returns the frame shown, or -1 with no frames.
inline int stepTextureFrame(const std::vector<Ref<Texture>>& frames, Material& material,
                            float& counter, float step) {
  if (frames.empty()) return -1;
  float last = static_cast<float>(frames.size() - 1);
  if (counter > last || !(counter >= 0.0f)) counter = 0.0f;
  int shown = roundToInt(counter);
  material.setMainTexture(frames[static_cast<std::size_t>(shown)].get());
  counter += step;
  return shown;
}

}  // namespace qm
