#include "run/coins_rotation.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/trail_renderer.h"
#include "run/player_controller.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm {
namespace {

constexpr glm::vec3 kAbovePlayer{0.0f, 2.0f, 0.0f};
constexpr float kTrailTime = 0.09f;
constexpr float kTrailStartWidth = 0.3f;
constexpr float kTrailEndWidth = 0.1f;

bool magnetOn() {
  auto* player = PlayerController::Static.get();
  return player && player->isMagnet;
}

}  // namespace

void CoinsRotation::describe(ClassBuilder<CoinsRotation>& c) {
  c.staticField("totalCoinCount", &CoinsRotation::totalCoinCount);
  c.field("isMove", &CoinsRotation::isMove);
  c.field("coinsCollider", &CoinsRotation::coinsCollider);
}

void CoinsRotation::start() {
  coinsCollider = getComponent<BoxCollider>();
  ++totalCoinCount;
  transformthis = &transform();
  isMove = false;
  if (coinsCollider) coinsCollider->setTrigger(true);
  offset = kAbovePlayer;
}

void CoinsRotation::onBecameVisible() { canRotate = true; }

void CoinsRotation::onBecameInvisible() { destroy(gameObject()); }

void CoinsRotation::update() {
  // A coin that was never drawn waits where it was spawned: no spin, no magnet, no flight.
  if (!canRotate) return;
  transformthis->rotate({0.0f, kSpinRate * Time::deltaTime(), 0.0f}, Space::World);
  if (!isMove) {
    // The magnet needs no search for coins: each drawn coin widens its own pickup volume.
    if (coinsCollider) coinsCollider->setSize(magnetOn() ? kMagnetSize : kPlainSize);
    return;
  }
  fly();
  if (!addOnce) {
    addTrailRender();
    addOnce = true;
  }
}

void CoinsRotation::fly() {
  // A fixed step per frame step, so a coin already under way arrives even while paused.
  glm::vec3 target = PlayerController::PlayerCurrentPosition + offset;
  glm::vec3 position = transformthis->position();
  glm::vec3 toTarget = target - position;
  float distance = glm::length(toTarget);
  if (distance <= kFlightStep)
    position = target;
  else
    position += toTarget * (kFlightStep / distance);
  transformthis->setPosition(position);
  if (glm::length(target - position) < kArrivalRadius) {
    isMove = false;
    if (auto* hud = InGameUIController::Static.get()) ++hud->CollectedCoins;
    destroy(gameObject());
  }
}

void CoinsRotation::addTrailRender() {
  auto& trail = gameObject().addComponent<TrailRenderer>();
  auto* hud = InGameUIController::Static.get();
  Material* look = hud ? hud->trailRender.get() : nullptr;
  if (!look) logLine("coin trail has no material: the interface's trailRender is not set");
  trail.setMaterial(look);
  trail.setTime(kTrailTime);
  trail.setWidths(kTrailStartWidth, kTrailEndWidth);
}

}  // namespace qm
