/*
 * Checks each frame that there is a material and at least one texture, then lets stepTextureFrame
 * show the current one and move the counter on.
 */
#include "presentation/texture_change.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "presentation/texture_frames.h"

namespace qm {

void TextureChange::describe(ClassBuilder<TextureChange>& c) {
  c.field("GameObjTextrues", &TextureChange::GameObjTextrues);
  c.field("GameObjMaterial", &TextureChange::GameObjMaterial).setRequired(true);
  c.field("textureCount", &TextureChange::textureCount);
  c.field("animationSpeed", &TextureChange::animationSpeed);
}

void TextureChange::update() { TextureChangeForGameObj(); }

void TextureChange::TextureChangeForGameObj() {
  Material* material = GameObjMaterial.get();
  if (!material || GameObjTextrues.empty()) {
    if (!reported_)
      logLine("TextureChange on \"" + gameObject().name() + "\": no material or no frames");
    reported_ = true;
    return;
  }
  // textureCount goes in by reference and so carries the position to the next update: with 4
  // frames, 2.6 shows frame 3, while 3.1 restarts at 0.
  stepTextureFrame(GameObjTextrues, *material, textureCount, animationSpeed * Time::deltaTime());
}

}  // namespace qm
