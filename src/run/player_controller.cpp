#include "run/player_controller.h"

#include "front_end/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/controller_collider_hit.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "presentation/uv_scrolling.h"
#include "run/game_controller.h"
#include "run/run_velocity.h"
#include "run_interface/in_game_ui_controller.h"
#include "shared/number_text.h"
#include "shared/object_names.h"
#include "shared/rounding.h"

namespace qm {

namespace {
// The ground probe only drives the run-cycle frames: ground this close below keeps them turning.
constexpr float kGroundProbeLength = 2.0f;
}  // namespace

void PlayerController::describe(ClassBuilder<PlayerController>& c) {
  c.field("speed", &PlayerController::speed);
  c.field("jumpSpeed", &PlayerController::jumpSpeed);
  c.field("gravity", &PlayerController::gravity);
  c.field("moveDirection", &PlayerController::moveDirection);
  c.field("Shield", &PlayerController::Shield);
  c.field("MagnetPower", &PlayerController::MagnetPower);
  c.field("jumpCount", &PlayerController::jumpCount);
  c.field("playerRunAnimSpeed", &PlayerController::playerRunAnimSpeed);
  c.field("playerAttack1AnimSpeed", &PlayerController::playerAttack1AnimSpeed);
  c.field("textureCount", &PlayerController::textureCount);
  c.field("Gun1Texture", &PlayerController::Gun1Texture);
  c.field("Gun2Texture", &PlayerController::Gun2Texture);
  c.field("Gun3Texture", &PlayerController::Gun3Texture);
  c.field("Gun4Texture", &PlayerController::Gun4Texture);
  c.field("Gun5Texture", &PlayerController::Gun5Texture);
  c.field("playerRunCycleTexture", &PlayerController::playerRunCycleTexture);
  c.field("PlayerAttack1Textures", &PlayerController::PlayerAttack1Textures);
  c.field("GunMeterial", &PlayerController::GunMeterial);
  c.field("isShieldOn", &PlayerController::isShieldOn);
  c.field("isMagnet", &PlayerController::isMagnet);
  c.field("playerRenderer", &PlayerController::playerRenderer);
  c.field("gun5", &PlayerController::gun5);
  c.field("rayOffset", &PlayerController::rayOffset);
  c.field("NameObj", &PlayerController::NameObj);
  c.op("ScrollBackGround", &PlayerController::ScrollBackGround);
  c.op("stopScrollingBackground", &PlayerController::stopScrollingBackground);
}

void PlayerController::start() {
  if (!playerController_) playerController_ = makeRunnerBody(gameObject());
  currentState = PlayerStates::running;
  isPlayerDead = false;
  Static = this;
  if (GunMeterial) GunMeterial->setMainTexture(Gun1Texture.get());
  if (Shield) {
    if (auto* bubble = Shield->getComponent<Renderer>()) bubble->setEnabled(false);
    // The bubble spins and throbs for the whole scene, seen or not, so it is alive the moment a
    // shield comes up.
    Tween::rotateAdd(*Shield, {0.0f, 0.0f, -360.0f},
                     {.duration = 0.5f, .easing = Ease::easeOutExpo, .loop = LoopType::loop});
    Tween::punchScale(*Shield, {1.0f, 1.0f, 1.0f}, {.duration = 0.5f, .loop = LoopType::loop});
  }
  scrollingScripts.clear();
  std::vector<UVScrolling*> scrollers;
  Engine::current().world().findObjectsOfType<UVScrolling>(scrollers);
  for (UVScrolling* scroller : scrollers) scrollingScripts.emplace_back(scroller);
  currentGunType = GunType::gun1;
  if (playerRenderer)
    if (auto* look = playerRenderer->getComponent<Renderer>()) playerMaterial = &look->material();
}

void PlayerController::update() {
  PlayerCurrentPosition = transform().position();
  if (auto* game = GameController::Static.get(); game && game->stopGameplay) return;
  switch (currentState) {
    case PlayerStates::idle:
      stopScrollingBackground();
      break;
    case PlayerStates::running:
      runStep();
      break;
    case PlayerStates::attack1:
      PlayerAttack1Animation();
      break;
    case PlayerStates::dead:
      stopScrollingBackground();
      startDeathFall();
      break;
    case PlayerStates::nojump:
    case PlayerStates::dead2:
      break;
  }
}

void PlayerController::runStep() {
  Transform& self = transform();
  if (playerController_ &&
      playerController_->rayHits(self.position() + rayOffset, -self.up(), kGroundProbeLength))
    PlayerRunAnimation();

  RunVelocityStep step;
  step.grounded = playerController_ && playerController_->isGrounded();
  // The right axis is carried to world space twice on purpose: for a player that is not turned
  // (the only way it is placed) both give (speed, 0, 0).
  step.groundVelocity = self.transformDirection(self.right()) * speed;
  step.jumpSpeed = jumpSpeed;
  step.gravity = gravity;
  step.deltaTime = Time::deltaTime();
  bool noRequest = false;
  bool* request = jumpRequest();
  if (advanceRunVelocity(moveDirection, jumpCount, request ? *request : noRequest, step))
    if (auto* sound = SoundController::Static.get()) sound->PlayJumpSound();

  if (playerController_) playerController_->move(moveDirection * step.deltaTime);
  // The weapon step joins here once the guns exist.
  ScrollBackGround();
}

void PlayerController::onTriggerEnter(Collider& other) {
  NameObj = other.gameObject().name();
  if (names::nameHas(NameObj, names::kCreateNewBlockTrigger)) {
    if (auto* game = GameController::Static.get()) game->CreateNewBlock();
  }
  if (names::nameHas(NameObj, names::kPlayerEntranceTrigger)) {
    currentState = PlayerStates::idle;
    return;
  }
  // Coins, pickups and zappers join here with the player's contacts.
}

void PlayerController::onControllerColliderHit(ControllerColliderHit& hit) {
  const std::string& name = hit.collider.gameObject().name();
  if (names::nameHas(name, names::kGameOverCollider)) {
    // The run's end through the HUD joins here.
    isPlayerDead = true;
    currentState = PlayerStates::dead;
  }
  if (names::nameHas(name, names::kEnemy) && !isShieldOn) runIntoEnemy(hit.collider);
}

void PlayerController::runIntoEnemy(Collider& enemyCollider) {
  GameObject& enemy = enemyCollider.gameObject();
  float playerY = transform().position().y;
  float enemyY = enemy.transform().position().y;
  if (playerY > enemyY) {
    // Landed on it from above. The kill count and the sound join here with the HUD and the
    // sound player.
    glm::vec3 at = enemy.transform().position();
    destroy(enemy);
    if (auto* game = GameController::Static.get(); game && game->SmokeParticle)
      instantiate(*game->SmokeParticle, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  // Ran into it: the player passes through, and this enemy cannot hit again. The lost life joins
  // here with the HUD.
  isPlayerDead = true;
  enemyCollider.setTrigger(true);
  logLine("player at y : " + floatText(playerY) + "enemy at y :" + floatText(enemyY));
  if (GameObject* camera = Engine::current().world().find(names::kMainCamera))
    Tween::punchRotation(*camera, {0.5f, 0.5f, 0.5f}, {.duration = 0.5f});
}

bool* PlayerController::jumpRequest() const {
  auto* hud = InGameUIController::Static.get();
  return hud ? &hud->isJumpButtonPressed : nullptr;
}

void PlayerController::showFrame(const std::vector<Ref<Texture>>& frames, int frame) {
  if (frame < 0 || frame >= static_cast<int>(frames.size()) || !playerMaterial) return;
  playerMaterial->setMainTexture(frames[frame].get());
}

void PlayerController::PlayerRunAnimation() {
  const auto& frames = playerRunCycleTexture;
  if (textureCount > static_cast<float>(frames.size()) - 1.0f) textureCount = 0.0f;
  showFrame(frames, roundToInt(textureCount));
  textureCount += playerRunAnimSpeed * Time::deltaTime();
}

void PlayerController::PlayerAttack1Animation() {
  const auto& frames = PlayerAttack1Textures;
  float lastFrame = static_cast<float>(frames.size()) - 1.0f;
  if (textureCount > lastFrame) currentState = PlayerStates::running;
  int frame = roundToInt(textureCount);
  if (static_cast<float>(frame) > lastFrame) return;
  showFrame(frames, frame);
  // A fixed step per frame, unlike the run cycle.
  textureCount += playerAttack1AnimSpeed;
}

void PlayerController::ScrollBackGround() {
  for (const Ref<UVScrolling>& scroller : scrollingScripts)
    if (scroller) scroller->setEnabled(true);
}

void PlayerController::stopScrollingBackground() {
  for (const Ref<UVScrolling>& scroller : scrollingScripts)
    if (scroller) scroller->setEnabled(false);
}

void PlayerController::startDeathFall() {
  // One fall per death: the sequence that carries the dead player down and out of the view is
  // started once and left to run (it joins here once the death sequences exist).
  if (deathFallStarted_) return;
  deathFallStarted_ = true;
}

}  // namespace qm
