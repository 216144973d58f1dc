/*
 * A press or release becomes a main-texture swap on the material of each face concerned.
 */
#include "run_interface/button_faces.h"

#include "platform/render/material.h"

namespace qm {

namespace {

void show(const ButtonFaces::Face& face, std::size_t entry) {
  const Ref<Renderer>& renderer = *face.renderer;
  // With a one-texture list, entry 0 passes and entry 1 stops here, so that face never shows
  // pressed.
  if (!renderer || entry >= face.textures->size()) return;
  renderer->material().setMainTexture((*face.textures)[entry].get());
}

}  // namespace

void ButtonFaces::showPressed(std::string_view button) const {
  for (const Face& face : faces_)
    if (face.button == button) show(face, 1);
}

void ButtonFaces::showNormal() const {
  for (const Face& face : faces_) show(face, 0);
}

}  // namespace qm
