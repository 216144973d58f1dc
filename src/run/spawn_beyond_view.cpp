#include "run/spawn_beyond_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "shared/object_names.h"

namespace qm {

namespace {

// The camera follows after the frame's steps: a spawn sees it one runner's step behind.
constexpr float kMargin = 0.3f;

// How far left of its own position a copy of `object` reaches with its art.
float reachLeft(const GameObject& object, glm::vec3 scale) {
  float reach = 0.0f;
  glm::vec3 own = scale * object.transform().localScale();
  if (object.getComponent<Renderer>()) reach = 0.5f * std::abs(own.x);
  for (const Transform* child : object.transform().children()) {
    float offset = child->localPosition().x * own.x;
    reach = std::max(reach, reachLeft(child->gameObject(), own) - offset);
  }
  return reach;
}

}  // namespace

float spawnBeyondView(float x, const GameObject& original) {
  GameObject* cameraObject = Engine::current().world().find(names::kMainCamera);
  const Camera* camera = cameraObject ? cameraObject->getComponent<Camera>() : nullptr;
  if (!camera) return x;
  float edge = camera->viewRect().max.x;
  return std::max(x, edge + reachLeft(original, glm::vec3(1.0f)) + kMargin);
}

}  // namespace qm
