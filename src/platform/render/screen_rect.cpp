/*
 * Projects the quad and text of an object through one chosen camera and gathers the results in a
 * single optional box. The camera is picked first, because both the projection and the text's
 * pixel scale depend on it. The box stays empty until a first corner is added, so an object that
 * contributes no corners yields no rectangle.
 */
#include "platform/render/screen_rect.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"

namespace qm {

namespace {

void widen(std::optional<Rect>& box, glm::vec2 point) {
  if (!box) {
    box = Rect{point, point};
    return;
  }
  box->min = glm::min(box->min, point);
  box->max = glm::max(box->max, point);
}

// The four corners of a box in the object's own plane, through the camera, into `box`.
void addCorners(std::optional<Rect>& box, const Camera& camera, const glm::mat4& toWorld,
                const Rect& local) {
  // All four corners are needed: with the unit quad turned 45 degrees, local.min and local.max
  // alone land on one vertical line and would give a box of no width.
  const glm::vec2 corners[4] = {
      local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
  for (glm::vec2 corner : corners)
    widen(box, glm::vec2(camera.worldToScreenPoint(
                   glm::vec3(toWorld * glm::vec4(corner.x, corner.y, 0.0f, 1.0f)))));
}

}  // namespace

const Camera* drawingCameraOf(Runtime& runtime, const GameObject& object) {
  const Camera* best = nullptr;
  for (const auto& candidate : runtime.world().objects()) {
    if (candidate->destroyRequested() || !candidate->activeInHierarchy()) continue;
    const Camera* camera = candidate->getComponent<Camera>();
    if (!camera || !camera->enabled() || !camera->rendersLayer(object.layer())) continue;
    // On equal depth the later object in the world's list wins, because of >=.
    if (!best || camera->depth() >= best->depth()) best = camera;
  }
  return best;
}

std::optional<Rect> screenRectOf(Runtime& runtime, const GameObject& object) {
  if (!object.activeInHierarchy()) return std::nullopt;
  const Renderer* renderer = object.getComponent<Renderer>();
  const TextMesh* text = object.getComponent<TextMesh>();
  if (renderer && !renderer->enabled()) renderer = nullptr;
  if (text && (!text->enabled() || text->text().empty())) text = nullptr;
  if (!renderer && !text) return std::nullopt;
  const Camera* camera = drawingCameraOf(runtime, object);
  if (!camera) return std::nullopt;

  std::optional<Rect> box;
  const glm::mat4& toWorld = object.transform().localToWorld();
  // A renderer draws the unit quad centred on its object.
  if (renderer) addCorners(box, *camera, toWorld, Rect{{-0.5f, -0.5f}, {0.5f, 0.5f}});
  if (text) {
    RenderSystem* render = runtime.subsystem<RenderSystem>();
    // orthographicSize is half the view's height in world units: 720 pixels at size 5 give 720 /
    // 10 = 72 pixels per unit.
    float pixelsPerUnit =
        static_cast<float>(camera->pixelHeight()) / (2.0f * camera->orthographicSize());
    if (render)
      if (std::optional<Rect> local = render->textBox(*text, pixelsPerUnit))
        addCorners(box, *camera, toWorld, *local);
  }
  // Still empty if the text was the only candidate and no text box could be had.
  return box;
}

}  // namespace qm
