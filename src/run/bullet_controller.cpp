#include "run/bullet_controller.h"

#include <string>

#include "front_end/sound_controller.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collision.h"
#include "platform/tween/tween.h"
#include "run/enemy_script.h"
#include "run/game_controller.h"
#include "run_interface/in_game_ui_controller.h"
#include "shared/object_names.h"

namespace qm {
namespace {

// A hit raises the kill counter the HUD shows and the score card banks.
void countKill() {
  if (auto* hud = InGameUIController::Static.get()) ++hud->killCount;
}

// Explosions go off a little ahead of the bullet, where the eye expects the impact.
constexpr glm::vec3 kBlastOffset{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kGun1Shake{0.2f, 0.2f, 0.2f};
constexpr float kGun1ShakeTime = 0.5f;
constexpr int kPlatformExplosion = 6;

void playEnemyHit() {
  if (auto* sound = SoundController::Static.get()) sound->PlayEmemyDead();
}

}  // namespace

void BulletController::describe(ClassBuilder<BulletController>& c) {
  c.field("currentBulletType", &BulletController::currentBulletType);
  c.field("speed_for_gun1", &BulletController::speed_for_gun1);
  c.field("speed_for_gun3", &BulletController::speed_for_gun3);
  c.field("speed_for_gun4", &BulletController::speed_for_gun4);
}

void BulletController::start() { thisTrans = &transform(); }

float BulletController::flightSpeed() const {
  switch (currentBulletType) {
    case bulletTypes::gun1:
    case bulletTypes::gun2:
      return speed_for_gun1;
    case bulletTypes::gun3:
      return speed_for_gun3;
    case bulletTypes::gun4:
      return speed_for_gun4;
    case bulletTypes::gun5:
      break;
  }
  return 0.0f;  // the beam moves with the player, not by itself
}

void BulletController::update() {
  thisTrans->translate({flightSpeed() * Time::deltaTime(), 0.0f, 0.0f}, Space::Self);
}

void BulletController::onCollisionEnter(Collision& collision) {
  // Removals take effect at the frame's end, so every contact of this frame counts in full: a
  // bullet spent on one enemy still meets the others it touches now, and an enemy already
  // removed by another shot or the beam still takes this one.
  GameObject& other = collision.gameObject;
  const std::string& name = other.name();
  logLine("collided with " + name);
  // Removals wait for the end of the frame, so the position is still the bullet's own here.
  glm::vec3 blast = thisTrans->position() + kBlastOffset;
  if (names::nameHas(name, names::kEnemy)) hitEnemy(other, blast);
  if (names::nameHas(name, names::kPlatform) && currentBulletType != bulletTypes::gun5) {
    destroy(gameObject());
    spawnExplosion(kPlatformExplosion, blast);
  }
}

void BulletController::hitEnemy(GameObject& enemy, glm::vec3 blast) {
  switch (currentBulletType) {
    case bulletTypes::gun1:
      hitWithGun1(enemy, blast);
      return;
    case bulletTypes::gun2:
      playEnemyHit();
      spawnExplosion(2, blast);
      destroy(enemy);
      destroy(gameObject());
      countKill();
      return;
    case bulletTypes::gun3:
      // A gun-3 bullet pierces: it flies on through the row.
      playEnemyHit();
      spawnExplosion(3, blast);
      destroy(enemy);
      countKill();
      return;
    case bulletTypes::gun4:
      playEnemyHit();
      spawnExplosion(4, blast);
      destroy(enemy);
      if (++hitCount >= kGun4Kills) destroy(gameObject());
      countKill();
      return;
    case bulletTypes::gun5:
      // The beam's kills are counted by the enemy itself when it meets the beam.
      playEnemyHit();
      destroy(enemy);
      spawnExplosion(5, blast);
      return;
  }
}

void BulletController::hitWithGun1(GameObject& enemy, glm::vec3 blast) {
  logLine("bullet 1 hit");
  playEnemyHit();
  if (auto* script = enemy.getComponent<EnemyScript>()) {
    --script->health;
    Tween::shakePosition(enemy, kGun1Shake, {.duration = kGun1ShakeTime});
    if (script->health <= 0) destroy(enemy);
  }
  destroy(gameObject());
  spawnExplosion(1, blast);
  // Every gun-1 hit counts as a kill, also one the enemy survives.
  countKill();
}

void BulletController::spawnExplosion(int kind, glm::vec3 at) const {
  GameController* game = GameController::Static.get();
  if (!game) {
    logLine("bullet hit with no run director to spawn explosion " + std::to_string(kind));
    return;
  }
  const Ref<GameObject>* templates[] = {&game->Explosion1, &game->Explosion2, &game->Explosion3,
                                        &game->Explosion4, &game->Explosion5, &game->Explosion6};
  GameObject* effect = templates[kind - 1]->get();
  if (!effect) {
    logLine("the run director has no Explosion" + std::to_string(kind));
    return;
  }
  instantiate(*effect, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace qm
