/*
 * Each late frame step advances a stored offset, then writes it to whichever material
 * chosenMaterial picks.
 */
#include "presentation/uv_scrolling.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

namespace qm {

void UVScrolling::describe(ClassBuilder<UVScrolling>& c) {
  c.field("materialIndex", &UVScrolling::materialIndex);
  c.field("uvAnimationRate", &UVScrolling::uvAnimationRate);
  c.field("textureName", &UVScrolling::textureName);
  c.field("uvOffset", &UVScrolling::uvOffset).setStateOnly(true);
  c.field("overrideStop", &UVScrolling::overrideStop);
  c.field("bgMaterial", &UVScrolling::bgMaterial);
}

void UVScrolling::lateUpdate() {
  if (gameplayStopped_ && gameplayStopped_() && !overrideStop) return;
  // Advanced before a material is looked for, so time spent with the renderer disabled still
  // counts: at rate 1, half a second hidden shows as a jump of 0.5.
  uvOffset += uvAnimationRate * Time::deltaTime();
  if (Material* material = chosenMaterial()) material->setTextureOffset(textureName, uvOffset);
}

Material* UVScrolling::chosenMaterial() {
  // Comes before the renderer checks, so a shared material scrolls even when this object's
  // renderer is disabled or absent.
  if (bgMaterial) return bgMaterial.get();
  auto* renderer = getComponent<Renderer>();
  if (!renderer || !renderer->enabled()) return nullptr;
  // A renderer draws one material.
  if (materialIndex != 0) {
    if (!reportedBadIndex_)
      logLine("UVScrolling on \"" + gameObject().name() + "\": no material number " +
              std::to_string(materialIndex));
    // Never cleared, so a bad index is logged once per component rather than every frame.
    reportedBadIndex_ = true;
    return nullptr;
  }
  return &renderer->material();
}

}  // namespace qm
