#include "run_interface/control_layout.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "presentation/camerafollow.h"
#include "run/player_controller.h"
#include "shared/object_names.h"

namespace qm::control_layout {

namespace {

// Controls kept this far (world units of the interface) from the runner. Boxes overlapping by
// less than that on either axis count as clear: art has soft, round edges inside its box.
constexpr float kRunnerClearance = 0.1f;

void unite(std::optional<Rect>& box, const Rect& more) {
  if (!box) {
    box = more;
    return;
  }
  box->min = glm::min(box->min, more.min);
  box->max = glm::max(box->max, more.max);
}

Rect flat(const Bounds& b) { return {glm::vec2(b.min()), glm::vec2(b.max())}; }

void moveBy(GameObject& object, glm::vec2 step) {
  Transform& t = object.transform();
  t.setPosition(t.position() + glm::vec3(step, 0.0f));
}

bool overlaps(const Rect& a, const Rect& b) {
  glm::vec2 common = glm::min(a.max, b.max) - glm::max(a.min, b.min);
  return common.x > kRunnerClearance && common.y > kRunnerClearance;
}

// A side group is moved as a whole, so its pieces keep their places to one another.
void keepSideGroupInside(GameObject* group, const Rect& frame) {
  if (!group) return;
  std::optional<Rect> box = extentOf(*group);
  if (!box) return;
  float step = 0.0f;
  if (box->min.x < frame.min.x)
    step = frame.min.x - box->min.x;
  else if (box->max.x > frame.max.x)
    step = frame.max.x - box->max.x;
  if (step != 0.0f) moveBy(*group, {step, 0.0f});
}

// The pieces in the lower third go up by one common step and those in the upper third come down
// by one, so a button and its hint, or a read-out row, stay lined up; a piece without art of its
// own (a text on a pill beside it) goes with the third its place is in.
void keepEdgePiecesInside(const std::vector<GameObject*>& pieces, const Rect& frame,
                          const Rect& view) {
  float third = view.size().y / 3.0f;
  auto band = [&](const GameObject& piece) {
    float y = piece.transform().position().y;
    return y < view.min.y + third ? -1 : y > view.max.y - third ? 1 : 0;
  };
  float up = 0.0f, down = 0.0f;
  for (GameObject* piece : pieces) {
    std::optional<Rect> box = extentOf(*piece);
    if (!box) continue;
    if (band(*piece) < 0) up = std::max(up, frame.min.y - box->min.y);
    if (band(*piece) > 0) down = std::max(down, box->max.y - frame.max.y);
  }
  for (GameObject* piece : pieces) {
    if (band(*piece) < 0 && up > 0.0f) moveBy(*piece, {0.0f, up});
    if (band(*piece) > 0 && down > 0.0f) moveBy(*piece, {0.0f, -down});
  }
}

// Moves the group sideways, the shorter way that keeps it inside the frame, until those of its
// lane controls that cover the runner clear it.
template <std::size_t N>
void keepOffRunner(GameObject* group, const std::array<GameObject*, N>& lane, const Rect& runner,
                   const Rect& frame) {
  if (!group) return;
  std::optional<Rect> covering;
  for (GameObject* piece : lane)
    if (piece)
      if (std::optional<Rect> box = extentOf(*piece); box && overlaps(*box, runner))
        unite(covering, *box);
  std::optional<Rect> whole = extentOf(*group);
  if (!covering || !whole) return;
  float toLeft = runner.min.x - kRunnerClearance - covering->max.x;
  float toRight = runner.max.x + kRunnerClearance - covering->min.x;
  auto fits = [&](float step) {
    return whole->min.x + step >= frame.min.x - 1e-4f && whole->max.x + step <= frame.max.x + 1e-4f;
  };
  float first = -toLeft < toRight ? toLeft : toRight;
  float second = first == toLeft ? toRight : toLeft;
  float step = fits(first) ? first : fits(second) ? second : first;
  moveBy(*group, {step, 0.0f});
}

// Moves a control sideways, the shorter way that keeps it inside the frame, until it clears the
// jump path.
void keepOffJumpPath(GameObject* control, const Rect& path, const Rect& frame) {
  if (!control) return;
  std::optional<Rect> box = extentOf(*control);
  if (!box || !overlaps(*box, path)) return;
  float toLeft = path.min.x - kRunnerClearance - box->max.x;
  float toRight = path.max.x + kRunnerClearance - box->min.x;
  bool leftFits = box->min.x + toLeft >= frame.min.x - 1e-4f;
  bool rightFits = box->max.x + toRight <= frame.max.x + 1e-4f;
  float step = leftFits && (!rightFits || -toLeft < toRight) ? toLeft : toRight;
  moveBy(*control, {step, 0.0f});
}

// A panel is centred on its root. It shrinks only where the safe area is too small for it, and
// moves only as far as the hidden edges make it.
void fitPanel(const HudPieces::Panel& panel, const Rect& frame) {
  if (!panel.root || panel.size.x <= 0.0f || panel.size.y <= 0.0f) return;
  float shrink = std::min({1.0f, frame.size().x / panel.size.x, frame.size().y / panel.size.y});
  Transform& t = panel.root->transform();
  glm::vec2 at(t.position());
  glm::vec2 room = (frame.size() - panel.size * shrink) * 0.5f;
  glm::vec2 step = glm::clamp(at, frame.center() - room, frame.center() + room) - at;
  t.setLocalScale(t.localScale() * shrink);
  moveBy(*panel.root, step);
}

}  // namespace

bool widerThanSixteenByNine(int width, int height) {
  return static_cast<long long>(width) * 9 > static_cast<long long>(height) * 16;
}

Rect safeFrame(const Camera& camera, int width, int height, SafeAreaInsets insets) {
  Rect view = camera.viewRect();
  glm::vec2 unitsPerPixel = view.size() / glm::vec2(std::max(width, 1), std::max(height, 1));
  return {view.min + glm::vec2(insets.left, insets.bottom) * unitsPerPixel,
          view.max - glm::vec2(insets.right, insets.top) * unitsPerPixel};
}

std::optional<Rect> extentOf(const GameObject& object) {
  std::optional<Rect> box;
  if (const Renderer* renderer = object.getComponent<Renderer>())
    unite(box, flat(renderer->bounds()));
  for (const Transform* child : object.transform().children())
    if (std::optional<Rect> inner = extentOf(child->gameObject())) unite(box, *inner);
  return box;
}

std::optional<Rect> cardExtentOf(const GameObject& card, const Rect& view) {
  std::optional<Rect> box;
  if (const Renderer* renderer = card.getComponent<Renderer>())
    unite(box, flat(renderer->bounds()));
  for (const Transform* child : card.transform().children()) {
    std::optional<Rect> inner = extentOf(child->gameObject());
    if (!inner) continue;
    bool backdrop = inner->min.x <= view.min.x && inner->min.y <= view.min.y &&
                    inner->max.x >= view.max.x && inner->max.y >= view.max.y;
    if (!backdrop) unite(box, *inner);
  }
  return box;
}

namespace {

// The runner's box on screen while it runs, raised by `rise` world units at its top.
std::optional<Rect> runnerColumn(const Camera& interfaceCamera, float rise) {
  World& world = Engine::current().world();
  GameObject* player = world.findWithTag(names::kPlayerTag);
  GameObject* cameraObject = world.find(names::kMainCamera);
  if (!player || !cameraObject) return std::nullopt;
  const Camera* camera = cameraObject->getComponent<Camera>();
  const Camerafollow* follow = cameraObject->getComponent<Camerafollow>();
  const Renderer* look = player->getComponentInChildren<Renderer>(true);
  if (!camera || !follow || !look) return std::nullopt;
  // While it runs, the player stands Offset.x behind the camera, at the height it has now.
  float runningX = cameraObject->transform().position().x - follow->Offset.x;
  glm::vec3 step(runningX - player->transform().position().x, 0.0f, 0.0f);
  Bounds b = look->bounds();
  glm::vec3 low = camera->worldToScreenPoint(b.min() + step);
  glm::vec3 high = camera->worldToScreenPoint(b.max() + step + glm::vec3(0.0f, rise, 0.0f));
  glm::vec3 a = interfaceCamera.screenToWorldPoint({glm::vec2(low), 0.0f});
  glm::vec3 c = interfaceCamera.screenToWorldPoint({glm::vec2(high), 0.0f});
  return Rect{glm::min(glm::vec2(a), glm::vec2(c)), glm::max(glm::vec2(a), glm::vec2(c))};
}

}  // namespace

std::optional<Rect> runnerPlace(const Camera& interfaceCamera) {
  return runnerColumn(interfaceCamera, 0.0f);
}

std::optional<Rect> jumpPath(const Camera& interfaceCamera) {
  GameObject* runner = Engine::current().world().findWithTag(names::kPlayerTag);
  const PlayerController* player = runner ? runner->getComponent<PlayerController>() : nullptr;
  if (!player || player->gravity <= 0.0f) return runnerPlace(interfaceCamera);
  // Each jump rises v²/2g; the second, started at the first one's top, doubles that.
  float rise = player->jumpSpeed * player->jumpSpeed / player->gravity;
  return runnerColumn(interfaceCamera, rise);
}

void layOut(const HudPieces& pieces, int width, int height, SafeAreaInsets insets,
            float leftShiftAt169, float rightShiftAt169) {
  if (!pieces.camera || !pieces.hud) return;
  const Camera& camera = *pieces.camera;
  Rect view = camera.viewRect();
  Rect frame = safeFrame(camera, width, height, insets);

  if (widerThanSixteenByNine(width, height)) {
    // The groups stand where the scene put them; at 16:9 they would be this far from the edges.
    float halfWidthAt169 = camera.orthographicSize() * 16.0f / 9.0f;
    float centre = view.center().x;
    if (pieces.left) {
      float x = pieces.left->transform().position().x - centre;
      float margin = halfWidthAt169 + x + leftShiftAt169;
      moveBy(*pieces.left, {view.min.x + margin - (centre + x), 0.0f});
    }
    if (pieces.right) {
      float x = pieces.right->transform().position().x - centre;
      float margin = halfWidthAt169 - x - rightShiftAt169;
      moveBy(*pieces.right, {view.max.x - margin - (centre + x), 0.0f});
    }
  }

  // The HUD's own pieces and those of both groups, each with what hangs under it.
  std::vector<GameObject*> edgePieces;
  for (GameObject* root : {pieces.hud, pieces.left, pieces.right}) {
    if (!root) continue;
    for (const Transform* child : root->transform().children()) {
      GameObject& piece = child->gameObject();
      if (&piece != pieces.left && &piece != pieces.right && &piece != pieces.selfPlaced)
        edgePieces.push_back(&piece);
    }
  }
  keepEdgePiecesInside(edgePieces, frame, view);
  keepSideGroupInside(pieces.left, frame);
  keepSideGroupInside(pieces.right, frame);

  for (const HudPieces::Panel& panel : pieces.panels) fitPanel(panel, frame);

  if (std::optional<Rect> path = jumpPath(camera)) {
    keepOffRunner(pieces.left, pieces.leftLane, *path, frame);
    keepOffRunner(pieces.right, pieces.rightLane, *path, frame);
    for (GameObject* control : pieces.offJumpPath) keepOffJumpPath(control, *path, frame);
  }
}

}  // namespace qm::control_layout

namespace qm {

void ScenePlaces::remember(const HudPieces& pieces) {
  places_.clear();
  auto keep = [this](GameObject* object) {
    if (object)
      places_.push_back(
          {object, object->transform().localPosition(), object->transform().localScale()});
  };
  for (GameObject* root : {pieces.hud, pieces.left, pieces.right}) {
    if (!root) continue;
    if (root != pieces.hud) keep(root);
    for (const Transform* child : root->transform().children()) {
      GameObject* piece = &child->gameObject();
      if (piece != pieces.left && piece != pieces.right && piece != pieces.selfPlaced) keep(piece);
    }
  }
  for (const HudPieces::Panel& panel : pieces.panels) keep(panel.root);
}

void ScenePlaces::restore() const {
  for (const Place& place : places_) {
    if (!place.object) continue;
    place.object->transform().setLocalPosition(place.localPosition);
    place.object->transform().setLocalScale(place.localScale);
  }
}

}  // namespace qm
