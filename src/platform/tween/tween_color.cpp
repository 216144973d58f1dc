#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/tween_kinds.h"

namespace qm {

namespace {

glm::vec4 currentColor(GameObject& object) {
  // The renderer's own copy, so a fade never touches the other users of a shared material.
  if (auto* renderer = object.getComponent<Renderer>()) return renderer->material().color();
  if (auto* text = object.getComponent<TextMesh>()) return text->color();
  return glm::vec4(1.0f);
}

glm::vec4 blend(const TweenRecord& r, glm::vec4 current, float w) {
  glm::vec4 mixed = w == 1.0f ? r.to : w == 0.0f ? r.from : r.from + (r.to - r.from) * w;
  if (r.alphaOnly)
    current.a = mixed.a;
  else
    current = mixed;
  return current;
}

}  // namespace

void beginColor(TweenRecord& r, GameObject& object) {
  r.from = currentColor(object);
  r.to = r.alphaOnly ? glm::vec4(glm::vec3(r.from), r.amount.a) : r.amount;
}

void applyColor(TweenRecord& r, GameObject& object, float w) {
  // A fade leaves the colour channels to whoever else sets them; only the alpha is its own.
  if (auto* renderer = object.getComponent<Renderer>()) {
    Material& material = renderer->material();
    material.setColor(blend(r, material.color(), w));
  }
  if (auto* text = object.getComponent<TextMesh>()) text->setColor(blend(r, text->color(), w));
}

}  // namespace qm
