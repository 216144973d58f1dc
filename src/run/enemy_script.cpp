#include "run/enemy_script.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "run_interface/in_game_ui_controller.h"
#include "shared/object_names.h"
#include "shared/rounding.h"

namespace qm {

void EnemyScript::describe(ClassBuilder<EnemyScript>& c) {
  c.field("speed", &EnemyScript::speed);
  c.field("EnemyRunCycleTexture", &EnemyScript::EnemyRunCycleTexture).setRequired(true);
  c.field("gravity", &EnemyScript::gravity);
  c.field("EnemyRunAnimSpeed", &EnemyScript::EnemyRunAnimSpeed);
  c.field("textureCount", &EnemyScript::textureCount);
  c.field("EnemyMaterial", &EnemyScript::EnemyMaterial).setRequired(true);
  c.field("isLimitsApplicable", &EnemyScript::isLimitsApplicable);
  c.field("health", &EnemyScript::health);
}

void EnemyScript::start() {
  thisTrans = &transform();
  originalScale = thisTrans->localScale();
}

void EnemyScript::update() {
  // Own axes, so a turned enemy walks along its turn; scale plays no part in the distance.
  thisTrans->translate(glm::vec3(-1.0f, 0.0f, 0.0f) * speed * Time::deltaTime(), Space::Self);
  EnemyAnimation();
}

void EnemyScript::EnemyAnimation() {
  const int frames = static_cast<int>(EnemyRunCycleTexture.size());
  if (frames == 0 || !EnemyMaterial) return;  // the loader demands both; a test may not
  if (textureCount > static_cast<float>(frames - 1)) textureCount = 0.0f;
  int frame = std::clamp(roundToInt(textureCount), 0, frames - 1);
  EnemyMaterial->setMainTexture(EnemyRunCycleTexture[frame].get());
  // A fixed step per frame step: the cycle runs faster at higher frame rates.
  textureCount += EnemyRunAnimSpeed;
}

void EnemyScript::onTriggerEnter(Collider& other) {
  // Removal waits for the frame's end: an enemy a bullet removed in this frame still counts the
  // beam's kill when the beam meets it too.
  const std::string& name = other.gameObject().name();
  if (names::nameHas(name, names::kLimits) && isLimitsApplicable) {
    turnAtLimit();
  } else if (names::nameHas(name, names::kLaserGun5)) {
    destroy(gameObject());
    if (auto* hud = InGameUIController::Static.get()) ++hud->killCount;
  }
}

void EnemyScript::turnAtLimit() {
  inverseScale = -inverseScale;
  thisTrans->setLocalScale(
      {originalScale.x * static_cast<float>(inverseScale), originalScale.y, originalScale.z});
  speed = -speed;
}

}  // namespace qm
