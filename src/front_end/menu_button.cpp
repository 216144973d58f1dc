/*
 * Turns a pointer position into the name of a scene object through a physics pick, and puts a
 * button face on a renderer.
 */
#include "front_end/menu_button.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace qm {

bool objectUnderPointer(const Camera* camera, std::string& name) {
  if (!camera) return false;
  RaycastHit hit;
  if (!Physics::pick(*camera, input().mousePosition(), hit) || !hit.collider) return false;
  name = hit.collider->gameObject().name();
  return true;
}

void showButtonFace(Renderer* renderer, const std::vector<Ref<Texture>>& faces, int face) {
  if (!renderer || face < 0 || faces.size() <= static_cast<std::size_t>(face)) return;
  Texture* texture = faces[static_cast<std::size_t>(face)].get();
  // Compared through drawnMaterial() first, because material() is what gives the renderer its own
  // copy.
  if (const Material* drawn = renderer->drawnMaterial(); drawn && drawn->mainTexture() == texture)
    return;
  renderer->material().setMainTexture(texture);
}

}  // namespace qm
