/*
 * Puts one look's textures on the shared world materials and steps the counter that picks the next
 * look. The counter is left one past the look just applied and wraps only when read. Prefetching
 * and applying both read it through upcomingLook(), so the textures decoded ahead are those the
 * next change puts on.
 */
#include "run_interface/change_world_textures.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/render/render_system.h"

namespace qm {

const std::vector<Ref<Texture>>* WorldThemes::look(int number) const {
  switch (number) {
    case 1:
      return &World1;
    case 2:
      return &World2;
    case 3:
      return &World3;
    case 4:
      return &World4;
    default:
      return nullptr;
  }
}

void WorldThemes::ChangeWorldTextures() {
  sequence_ = upcomingLook();
  // A number below 1 (set from outside) names no look: nothing changes but the count.
  if (const std::vector<Ref<Texture>>* textures = look(sequence_)) {
    // Both checks share one flag, so when both lists are short only the materials are reported.
    if (WorldMaterials.size() < kSlots) reportShortList("WorldMaterials", WorldMaterials.size());
    if (textures->size() < kSlots)
      reportShortList(("World" + std::to_string(sequence_)).c_str(), textures->size());
    // With 4 materials and 3 textures, slots 0 to 2 change and slot 3 keeps its texture.
    for (std::size_t i = 0; i < kSlots && i < WorldMaterials.size() && i < textures->size(); ++i)
      if (Material* material = WorldMaterials[i].get())
        material->setMainTexture((*textures)[i].get());
  }
  ++sequence_;
}

void WorldThemes::prefetchNextLook() const {
  RenderSystem* render = Engine::current().subsystem<RenderSystem>();
  const std::vector<Ref<Texture>>* textures = look(upcomingLook());
  if (!render || !textures) return;
  for (const Ref<Texture>& texture : *textures) render->prefetch(texture.get());
}

void WorldThemes::startWithRandomTheme() {
  // A draw of 3 applies look 3 and leaves the count at 4.
  sequence_ = Random::Range(1, kThemeCount + 1);
  ChangeWorldTextures();
}

void WorldThemes::reportShortList(const char* what, std::size_t size) {
  // Said once per run: the look is then only partly on the world, and the game goes on.
  if (reported_) return;
  reported_ = true;
  logLine(std::string("world looks: ") + what + " holds " + std::to_string(size) + " of " +
          std::to_string(kSlots) + " entries; the rest keep their textures");
}

}  // namespace qm
