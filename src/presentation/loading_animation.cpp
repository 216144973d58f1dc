/*
 * Steps a material through a list of textures, one step per update, leaving the stepping itself to
 * stepTextureFrame and keeping the position in textureCount.
 */
#include "presentation/loading_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "presentation/texture_frames.h"

namespace qm {

void LoadingAnimation::describe(ClassBuilder<LoadingAnimation>& c) {
  c.field("LoadingAnimationSpeed", &LoadingAnimation::LoadingAnimationSpeed);
  c.field("textureCount", &LoadingAnimation::textureCount);
  c.field("LoadingAnimationTexture", &LoadingAnimation::LoadingAnimationTexture);
  c.field("LoadingMaterial", &LoadingAnimation::LoadingMaterial).setRequired(true);
  c.op("Loading", &LoadingAnimation::Loading);
}

void LoadingAnimation::update() { Loading(); }

void LoadingAnimation::Loading() {
  Material* material = LoadingMaterial.get();
  if (!material || LoadingAnimationTexture.empty()) {
    // Runs every frame while something is absent, so the flag holds the log to one line; nothing
    // here clears it, so a later lapse is silent.
    if (!reported_)
      logLine("LoadingAnimation on \"" + gameObject().name() + "\": no material or no frames");
    reported_ = true;
    return;
  }
  stepTextureFrame(LoadingAnimationTexture, *material, textureCount, LoadingAnimationSpeed);
}

}  // namespace qm
