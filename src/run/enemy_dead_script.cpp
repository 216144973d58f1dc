#include "run/enemy_dead_script.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"
#include "run/fall_out_of_view.h"
#include "shared/object_names.h"

namespace qm {
namespace {

constexpr glm::vec3 kFlyOff{15.0f, 4.0f, 0.0f};
constexpr float kFlyOffTime = 0.2f;
constexpr glm::vec3 kTurn{0.0f, 0.0f, -360.0f};
constexpr float kTurnTime = 1.5f;
constexpr glm::vec3 kDrop{10.0f, -7.0f, 0.0f};
constexpr float kDropTime = 0.1f;

}  // namespace

void EnemyDeadScript::describe(ClassBuilder<EnemyDeadScript>& c) {
  c.field("Speed", &EnemyDeadScript::Speed);
  c.op("EnemyFalldown", &EnemyDeadScript::EnemyFalldown);
  c.op("deactivate", &EnemyDeadScript::deactivate);
}

void EnemyDeadScript::start() {
  EnemyFalldown();
  // Neither "used" nor "Dead" contains the enemy name: no contact treats it as an enemy again.
  gameObject().setName(std::string(names::kDead));
}

void EnemyDeadScript::EnemyFalldown() {
  GameObject& enemy = gameObject();
  if (auto* collider = enemy.getComponent<Collider>()) collider->setEnabled(false);
  Tween::moveTo(enemy, enemy.transform().position() + kFlyOff,
                {.duration = kFlyOffTime, .easing = Ease::easeOutExpo, .onComplete = "deactivate"});
  Tween::rotateAdd(enemy, kTurn,
                   {.duration = kTurnTime, .easing = Ease::easeOutExpo, .space = Space::Self});
}

void EnemyDeadScript::deactivate() {
  logLine("deactivate function calling");
  // Resting where the fly-off ended would leave one object per shielded kill in the scene for
  // the rest of the run: the dead enemy keeps dropping while it is seen and then goes.
  if (!stepFallWhileInView(gameObject(), drops_, kMaxDrops, kDrop,
                           {.duration = kDropTime, .onComplete = "deactivate"}))
    destroy(gameObject());
}

}  // namespace qm
