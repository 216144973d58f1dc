/*
 * Runs the player: movement, shooting, pickups, damage and the pictures shown on its material. The
 * update step acts on the static state, and only the running state moves the player and fires
 * weapons. Trigger entries and solid contacts are sorted by the name of the object met; they
 * change the state, gun, stocks and power flags that later steps read. Timed powers end through
 * scheduled calls by name. The HUD holds the button presses, lives and kills, so the code reaches
 * it through its single instance and skips those parts when there is none.
 */
#include "run/player_controller.h"

#include "front_end/progress_effects.h"
#include "front_end/progress_keys.h"
#include "front_end/sound_controller.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/controller_collider_hit.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "presentation/uv_scrolling.h"
#include "run/coins_rotation.h"
#include "run/enemy_dead_script.h"
#include "run/enemy_script.h"
#include "run/game_controller.h"
#include "run/playerdead.h"
#include "run/run_velocity.h"
#include "run_interface/in_game_ui_controller.h"
#include "run_interface/power_up_timer.h"
#include "shared/number_text.h"
#include "shared/object_names.h"
#include "shared/rounding.h"

namespace qm {

namespace {
// The ground probe only drives the run-cycle frames: ground this close below keeps them turning.
constexpr float kGroundProbeLength = 2.0f;

// The view shakes harder for an enemy than for a zapper.
constexpr glm::vec3 kZapperPunch{0.3f, 0.3f, 0.3f};
constexpr glm::vec3 kEnemyPunch{0.5f, 0.5f, 0.5f};
// Both shakes last equally long; only their strength differs.
constexpr float kPunchSeconds = 0.5f;
constexpr glm::vec3 kGunPunch{0.2f, 0.1f, 0.0f};
constexpr float kGunPunchSeconds = 0.3f;
// Guns 1 to 3 bound their bullets by time; gun-4 bullets leave by their hits or the view.
constexpr float kBulletLifeSeconds = 3.0f;
}  // namespace

// The names handed to invoke further down (SwitchOffShield, DeactiveMagnetPower, DeactivateLaser)
// are registered here as operations, so a rename has to change the registration and the call
// together.
void PlayerController::describe(ClassBuilder<PlayerController>& c) {
  c.staticField("Static", &PlayerController::Static);
  c.staticField("PlayerCurrentPosition", &PlayerController::PlayerCurrentPosition);
  c.staticField("isPlayerDead", &PlayerController::isPlayerDead);
  c.staticField("currentState", &PlayerController::currentState);
  c.staticField("currentGunType", &PlayerController::currentGunType);
  c.field("speed", &PlayerController::speed);
  c.field("jumpSpeed", &PlayerController::jumpSpeed);
  c.field("gravity", &PlayerController::gravity);
  c.field("moveDirection", &PlayerController::moveDirection).setStateOnly(true);
  c.field("Shield", &PlayerController::Shield);
  c.field("MagnetPower", &PlayerController::MagnetPower);
  c.field("jumpCount", &PlayerController::jumpCount).setStateOnly(true);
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
  c.field("bulletStartTransfrom", &PlayerController::bulletStartTransfrom);
  c.field("bullet_for_gun1", &PlayerController::bullet_for_gun1);
  c.field("bullet_for_gun2", &PlayerController::bullet_for_gun2);
  c.field("bullet_for_gun3", &PlayerController::bullet_for_gun3);
  c.field("bullet_for_gun4", &PlayerController::bullet_for_gun4);
  c.field("GunObj", &PlayerController::GunObj);
  c.field("rayOffset", &PlayerController::rayOffset);
  c.field("NameObj", &PlayerController::NameObj);
  c.field("BulletIndicator", &PlayerController::BulletIndicator);
  c.field("bulletIconMaterial", &PlayerController::bulletIconMaterial);
  c.field("bullettextures", &PlayerController::bullettextures);
  c.field("bulletRemainingCount", &PlayerController::bulletRemainingCount);
  c.field("Bullet2Count", &PlayerController::Bullet2Count).setStateOnly(true);
  c.field("Bullet3Count", &PlayerController::Bullet3Count).setStateOnly(true);
  c.field("Bullet4Count", &PlayerController::Bullet4Count).setStateOnly(true);
  c.op("ActivateShield", &PlayerController::ActivateShield);
  c.op("SwitchOffShield", &PlayerController::SwitchOffShield);
  c.op("ActiveMagnetPower", &PlayerController::ActiveMagnetPower);
  c.op("DeactiveMagnetPower", &PlayerController::DeactiveMagnetPower);
  c.op("DeactivateLaser", &PlayerController::DeactivateLaser);
  c.op("ScrollBackGround", &PlayerController::ScrollBackGround);
  c.op("stopScrollingBackground", &PlayerController::stopScrollingBackground);
}

void PlayerController::start() {
  // A body that is already in place is kept; otherwise one is made for this object.
  if (!playerController_) playerController_ = makeRunnerBody(gameObject());
  // State, death flag and gun are static and outlive this object, so every start has to set them
  // again. Beginning in running makes the player run in by itself until the entrance trigger puts
  // it in idle.
  currentState = PlayerStates::running;
  isPlayerDead = false;
  Static = this;
  if (GunMeterial) GunMeterial->setMainTexture(Gun1Texture.get());
  if (Shield) {
    // Only the renderer is switched, here and when the shield comes and goes. Deactivating the
    // object would end the two endless tweens started below, and nothing would start them again.
    if (auto* bubble = Shield->getComponent<Renderer>()) bubble->setEnabled(false);
    // The bubble spins and throbs for the whole scene, seen or not, so it is alive the moment a
    // shield comes up.
    Tween::rotateAdd(*Shield, {0.0f, 0.0f, -360.0f},
                     {.duration = 0.5f, .easing = Ease::easeOutExpo, .loop = LoopType::loop});
    Tween::punchScale(*Shield, {1.0f, 1.0f, 1.0f}, {.duration = 0.5f, .loop = LoopType::loop});
  }
  // The scrollers are gathered once, so one created later is not switched by this player.
  scrollingScripts.clear();
  std::vector<UVScrolling*> scrollers;
  Engine::current().world().findObjectsOfType<UVScrolling>(scrollers);
  for (UVScrolling* scroller : scrollers) scrollingScripts.emplace_back(scroller);
  currentGunType = GunType::gun1;
  // Frames are written straight to this material. While it is null, showFrame does nothing and the
  // rest of the player still works.
  if (playerRenderer)
    if (auto* look = playerRenderer->getComponent<Renderer>()) playerMaterial = &look->material();
}

void PlayerController::update() {
  // Published before the freeze test, so readers of the static position get a current value even
  // while gameplay is stopped.
  PlayerCurrentPosition = transform().position();
  if (auto* game = GameController::Static.get(); game && game->stopGameplay) return;
  switch (currentState) {
    // The player stands here until GameController sees the first press and sets running. The
    // scrollers are switched off in every idle step, which is harmless when they are off already.
    case PlayerStates::idle:
      stopScrollingBackground();
      break;
    case PlayerStates::running:
      runStep();
      break;
    // No movement, jump or shot is handled in this state. A press on the attack button waits in
    // the HUD's flag until running comes back.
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

// One running step in a fixed order: run-cycle frame, velocity, move, weapon, background. The
// weapon comes after the move, so a bullet starts from where the player has arrived in this step.
void PlayerController::runStep() {
  Transform& self = transform();
  // Probes along the player's own down axis from a shifted start. With no ground within reach the
  // run cycle holds its frame, as in a high jump.
  if (playerController_ &&
      playerController_->rayHits(self.position() + rayOffset, -self.up(), kGroundProbeLength))
    PlayerRunAnimation();

  RunVelocityStep step;
  // Read before this step's move, so it describes the position the player is about to leave.
  // Without a body the player counts as airborne.
  step.grounded = playerController_ && playerController_->isGrounded();
  // The right axis is carried to world space twice on purpose: for a player that is not turned
  // (the only way it is placed) both give (speed, 0, 0).
  step.groundVelocity = self.transformDirection(self.right()) * speed;
  step.jumpSpeed = jumpSpeed;
  step.gravity = gravity;
  step.deltaTime = Time::deltaTime();
  bool noRequest = false;
  bool* request = jumpRequest();
  // Without a HUD the local false stands in, so gravity and running still advance and no jump is
  // asked for. A true result is what sets off the jump sound.
  if (advanceRunVelocity(moveDirection, jumpCount, request ? *request : noRequest, step))
    if (auto* sound = SoundController::Static.get()) sound->PlayJumpSound();

  // The direction is a velocity in units per second: 6 along x over a step of 0.02 s moves the
  // player 0.12 units.
  if (playerController_) playerController_->move(moveDirection * step.deltaTime);
  WeaponHandling();
  // Called in every running step because idle and dead switch the scrollers off; this is what
  // brings them back when the run goes on.
  ScrollBackGround();
}

// Turns a waiting attack press into one shot with the current gun. Without a HUD there is no press
// to read, so nothing is fired.
void PlayerController::WeaponHandling() {
  auto* hud = InGameUIController::Static.get();
  if (!hud || !hud->isAttackButtonPressed) return;
  if (currentGunType == GunType::gun5)
    fireLaser();
  else
    fireBullet(currentGunType);
  // Presses made since the last running frame all go into this one shot.
  hud->isAttackButtonPressed = false;
}

// Takes guns 1 to 4 only: the value indexes a table of four templates, and gun 5 goes through
// fireLaser instead.
void PlayerController::fireBullet(GunType gun) {
  // Spending the last round brings gun 1 back but leaves the indicator showing, so it is the next
  // gun-1 shot that hides it.
  if (BulletIndicator) BulletIndicator->setActive(gun != GunType::gun1);
  if (gun == GunType::gun4) logLine("gun 4 activated here ");
  if (auto* sound = SoundController::Static.get()) {
    switch (gun) {
      case GunType::gun2:
        sound->PlayBullet2Sound();
        break;
      case GunType::gun3:
        sound->PlayBullet3Sound();
        break;
      case GunType::gun4:
        sound->PlayBullet4Sound();
        break;
      default:
        sound->PlayBullet1Sound();
        break;
    }
  }
  if (GunObj) Tween::punchPosition(*GunObj, kGunPunch, {.duration = kGunPunchSeconds});
  // The order must follow the values of GunType, since the gun's value is used as the index.
  const Ref<GameObject>* templates[] = {&bullet_for_gun1, &bullet_for_gun2, &bullet_for_gun3,
                                        &bullet_for_gun4};
  const Ref<GameObject>& bullet = *templates[static_cast<int>(gun)];
  // With no template or no muzzle point there is no bullet, yet the sound, the kick and the spent
  // round still happen.
  if (bullet && bulletStartTransfrom) {
    GameObject& copy =
        instantiate(*bullet, bulletStartTransfrom->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (gun != GunType::gun4) destroy(copy, kBulletLifeSeconds);
  }
  // Last, because it may change the current gun; everything above works on the gun that was passed
  // in.
  takeRound(gun);
}

// Takes one round from the stock of the gun just fired and goes back to gun 1 when the stock runs
// out. Guns without a stock fall to the default and lose nothing.
void PlayerController::takeRound(GunType gun) {
  switch (gun) {
    case GunType::gun2:
      // Tested before the round is taken: N rounds give N shots.
      if (Bullet2Count <= 1) takeGun(GunType::gun1, Gun1Texture);
      // Runs after the change of gun too: a stock of 2 goes to 1 with gun 2 still held, then to 0
      // with gun 1 in hand, and the label reads x0.
      --Bullet2Count;
      showRounds(0, Bullet2Count);
      break;
    case GunType::gun3:
      // Tested after: N rounds give N - 1 shots, the last round kept for the next pickup.
      --Bullet3Count;
      // From a stock of 3 the first shot leaves 2 and the second leaves 1, which brings gun 1 back
      // with the label at x1.
      if (Bullet3Count <= 1) takeGun(GunType::gun1, Gun1Texture);
      showRounds(1, Bullet3Count);
      break;
    case GunType::gun4:
      // Same order as gun 2, test first and then take, so the last round is fired as well.
      if (Bullet4Count <= 1) {
        logLine("gun 4 deactivated here ");
        takeGun(GunType::gun1, Gun1Texture);
        logLine("gun changed here ");
      }
      --Bullet4Count;
      showRounds(2, Bullet4Count);
      break;
    default:
      break;
  }
}

// Icons 0, 1 and 2 belong to guns 2, 3 and 4. If the picture list is too short the old picture
// stays, but the number is still updated.
void PlayerController::showRounds(int icon, int stock) {
  if (bulletIconMaterial && icon < static_cast<int>(bullettextures.size()))
    bulletIconMaterial->setMainTexture(bullettextures[icon].get());
  if (bulletRemainingCount) bulletRemainingCount->setText("x" + intText(stock));
}

// Fires no bullet and takes no round: the beam is a object switched on for a time that depends on
// the saved level. Enemies react to it in their own trigger handler, which also counts the kill.
void PlayerController::fireLaser() {
  if (BulletIndicator) BulletIndicator->setActive(false);
  if (GunObj) Tween::punchPosition(*GunObj, kGunPunch, {.duration = kGunPunchSeconds});
  if (gun5) gun5->setActive(true);
  if (auto* sound = SoundController::Static.get()) sound->PlayLaserfireSound();
  // Every shot schedules its own end and none is cancelled: the earliest one ends the beam.
  int level = PlayerPrefs::GetInt(progress::kGun5BulletCount, progress::kAbsent);
  // With a beam of 3 s, shots at 0 s and 1 s leave ends at 3 s and 4 s, and the beam goes off at 3
  // s.
  invoke("DeactivateLaser", progress::laserSeconds(level));
}

// The end of the beam also ends the gun, so the laser is limited by time and not by a number of
// shots.
void PlayerController::DeactivateLaser() {
  if (gun5) gun5->setActive(false);
  takeGun(GunType::gun1, Gun1Texture);
}

// Sorts what the player entered by name, and the order of the tests matters. The first pair does
// not return, so a block trigger or coin is still compared with the names below; the entrance and
// an unshielded zapper end the method.
void PlayerController::onTriggerEnter(Collider& other) {
  GameObject& object = other.gameObject();
  // Kept in a field, so the name of the last object entered stays readable after this call.
  NameObj = object.name();
  const std::string& name = NameObj;
  if (names::nameHas(name, names::kCreateNewBlockTrigger)) {
    // Each such trigger chains one more platform block, so the course grows as the player
    // advances.
    if (auto* game = GameController::Static.get()) game->CreateNewBlock();
  } else if (names::nameHas(name, names::kCoin)) {
    collectCoin(object);
  }
  if (names::nameHas(name, names::kPlayerEntranceTrigger)) {
    // Ends the run-in begun by start. From here the player waits for the first press.
    currentState = PlayerStates::idle;
    return;
  }
  if (names::nameHas(name, names::kZapper) && !isShieldOn) {
    // The zapper stays where it is: every new entry into its beam costs another life.
    takeLife(kZapperPunch);
    return;
  }
  // A zapper met with the shield up falls through to here and matches nothing below.
  if (names::nameHas(name, names::kGun2)) {
    pickUpGun(object, GunType::gun2, progress::kGun2BulletCount, Bullet2Count, Gun2Texture, 0,
              "bullet 2 count ");
  } else if (names::nameHas(name, names::kGun3)) {
    pickUpGun(object, GunType::gun3, progress::kGun3BulletCount, Bullet3Count, Gun3Texture, 1,
              "bullet 3 count ");
  } else if (names::nameHas(name, names::kGun4)) {
    logLine(intText(PlayerPrefs::GetInt(progress::kGun4BulletCount, progress::kAbsent)));
    pickUpGun(object, GunType::gun4, progress::kGun4BulletCount, Bullet4Count, Gun4Texture, 2,
              "bullet4 count ");
  } else if (names::nameHas(name, names::kGun5)) {
    pickUpLaser(object);
  } else if (names::nameHas(name, names::kMagnetPickUp)) {
    pickUpMagnet(object);
  } else if (names::nameHas(name, names::kShieldPickUp) && !isShieldOn) {
    // With the shield already up the pickup is left where it is, for no one.
    pickUpShield(object);
  }
}

void PlayerController::collectCoin(GameObject& coin) {
  if (auto* sound = SoundController::Static.get()) sound->PlayCoinsCollectSound();
  // Each coin is counted by one route. Without the magnet it is hidden and counted here; with it
  // nothing is counted yet, because the trigger box is far larger than the coin and the coin may
  // still be far away.
  if (!isMagnet) {
    hideAndRemove(coin);
    if (auto* hud = InGameUIController::Static.get()) hud->UpdateInGameCoinCount();
  }
  // With the magnet on this is what collects the coin: it flies to the player and counts itself.
  if (auto* spin = coin.getComponent<CoinsRotation>()) spin->isMove = true;
}

// Lowers the HUD's life count and shakes the camera. It does not change the player's state, and
// without a HUD only the shake remains.
void PlayerController::takeLife(glm::vec3 cameraPunch) {
  if (auto* hud = InGameUIController::Static.get()) --hud->HelthCount;
  if (GameObject* camera = Engine::current().world().find(names::kMainCamera))
    Tween::punchRotation(*camera, cameraPunch, {.duration = kPunchSeconds});
}

// Shared by guns 2, 3 and 4. The stock passed in must be the counter that takeRound lowers for the
// same gun, and the icon must match the one it shows.
void PlayerController::pickUpGun(GameObject& pickup, GunType gun, std::string_view levelKey,
                                 int& stock, const Ref<Texture>& look, int icon,
                                 std::string_view logPrefix) {
  int level = PlayerPrefs::GetInt(levelKey, progress::kAbsent);
  // Adds to what is left instead of replacing it: 4 rounds left and a pickup worth 10 give x14.
  // The stocks of the other guns are untouched and wait for their next pickup.
  stock = progress::wrappingAdd(stock, progress::roundsPerPickup(level));
  logLine(std::string(logPrefix) + intText(stock));
  destroy(pickup);
  takeGun(gun, look);
  if (auto* sound = SoundController::Static.get()) sound->Playpowersound();
  if (BulletIndicator) BulletIndicator->setActive(true);
  if (bulletIconMaterial && icon < static_cast<int>(bullettextures.size()))
    bulletIconMaterial->setMainTexture(bullettextures[icon].get());
  if (bulletRemainingCount) bulletRemainingCount->setText("x" + intText(stock));
  if (auto* hud = InGameUIController::Static.get()) hud->showPowerDisplay();
}

// The laser has no stock, so the round indicator is hidden and no level is read here; fireLaser
// reads it when the shot is made.
void PlayerController::pickUpLaser(GameObject& pickup) {
  if (BulletIndicator) BulletIndicator->setActive(false);
  destroy(pickup);
  takeGun(GunType::gun5, Gun5Texture);
  if (auto* sound = SoundController::Static.get()) sound->Playpowersound();
  if (auto* hud = InGameUIController::Static.get()) hud->showPowerDisplay();
}

// Changes the gun and its picture together, so the weapon seen is the weapon fired. Stocks and the
// round indicator are left to the caller.
void PlayerController::takeGun(GunType gun, const Ref<Texture>& look) {
  currentGunType = gun;
  if (GunMeterial) GunMeterial->setMainTexture(look.get());
}

void PlayerController::pickUpMagnet(GameObject& pickup) {
  hideAndRemove(pickup);
  // Set here because ActiveMagnetPower only shows the effect and schedules its end. Coins test
  // this flag, not the effect object.
  isMagnet = true;
  ActiveMagnetPower();
  if (auto* sound = SoundController::Static.get()) sound->Playpowersound();
}

void PlayerController::pickUpShield(GameObject& pickup) {
  ActivateShield();
  hideAndRemove(pickup);
  isShieldOn = true;
  // The countdown gets the same length as the end scheduled in ActivateShield; the two must stay
  // equal for the display to match the protection.
  if (auto* timer = PowerUpTimer::staticInst.get()) timer->startCountDown(progress::kShieldSeconds);
  if (auto* sound = SoundController::Static.get()) sound->Playpowersound();
}

void PlayerController::hideAndRemove(GameObject& object) {
  // Off at once, so nothing meets it again before the removal at the frame's end.
  if (auto* collider = object.getComponent<Collider>()) collider->setEnabled(false);
  if (auto* look = object.getComponent<Renderer>()) look->setEnabled(false);
  destroy(object);
}

// Shield pickups are ignored while one is up, so pickups alone leave at most one end pending and a
// fresh shield gets its full time.
void PlayerController::ActivateShield() {
  isShieldOn = true;
  if (Shield)
    if (auto* bubble = Shield->getComponent<Renderer>()) bubble->setEnabled(true);
  invoke("SwitchOffShield", progress::kShieldSeconds);
}

void PlayerController::SwitchOffShield() {
  if (Shield)
    if (auto* bubble = Shield->getComponent<Renderer>()) bubble->setEnabled(false);
  isShieldOn = false;
}

void PlayerController::ActiveMagnetPower() {
  if (MagnetPower) MagnetPower->setActive(true);
  // Every pickup schedules its own end and none is cancelled, so a second magnet does not
  // lengthen the first: the earliest pending end switches it off.
  int seconds =
      progress::magnetSeconds(PlayerPrefs::GetInt(progress::kMagnetCount, progress::kAbsent));
  invoke("DeactiveMagnetPower", static_cast<float>(seconds));
}

void PlayerController::DeactiveMagnetPower() {
  // Only coins met from now on are affected: a coin already flying keeps its own isMove flag.
  isMagnet = false;
  if (MagnetPower) MagnetPower->setActive(false);
}

// Zero for guns 1 and 5 means that they keep no stock, not that they cannot fire.
int PlayerController::bulletCount(GunType gun) const {
  switch (gun) {
    case GunType::gun2:
      return Bullet2Count;
    case GunType::gun3:
      return Bullet3Count;
    case GunType::gun4:
      return Bullet4Count;
    default:
      return 0;
  }
}

void PlayerController::onControllerColliderHit(ControllerColliderHit& hit) {
  // A reference to the object's own name, which killWithShield changes. It must not be read after
  // that call.
  const std::string& name = hit.collider.gameObject().name();
  if (names::nameHas(name, names::kGameOverCollider)) {
    if (auto* hud = InGameUIController::Static.get()) hud->ongameEnded();
    isPlayerDead = true;
    // Only marks the death. The fall is started by a later update that finds this state and is not
    // frozen.
    currentState = PlayerStates::dead;
  }
  if (names::nameHas(name, names::kEnemy)) {
    if (isShieldOn)
      killWithShield(hit.collider.gameObject());
    else
      runIntoEnemy(hit.collider);
  }
}

void PlayerController::runIntoEnemy(Collider& enemyCollider) {
  GameObject& enemy = enemyCollider.gameObject();
  float playerY = transform().position().y;
  float enemyY = enemy.transform().position().y;
  // Compares the two positions, not the contact point. Against an enemy at 1.9, a player at 2.5
  // stomps it, while one at 1.9 or lower loses a life.
  if (playerY > enemyY) {
    // Landed on it from above.
    glm::vec3 at = enemy.transform().position();
    destroy(enemy);
    if (auto* game = GameController::Static.get(); game && game->SmokeParticle)
      instantiate(*game->SmokeParticle, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* hud = InGameUIController::Static.get()) ++hud->killCount;
    if (auto* sound = SoundController::Static.get()) sound->PlayEmemyDead();
    return;
  }
  // Ran into it (equal height too): the player passes through, and this enemy cannot hit again.
  isPlayerDead = true;
  enemyCollider.setTrigger(true);
  logLine("player at y : " + floatText(playerY) + "enemy at y :" + floatText(enemyY));
  takeLife(kEnemyPunch);
}

void PlayerController::killWithShield(GameObject& enemy) {
  // The enemy's death sequence takes its collider away and flings it out of the runner's way.
  if (auto* walker = enemy.getComponent<EnemyScript>()) walker->setEnabled(false);
  // Added once at most, since a second copy would fling the same enemy again with its own tweens.
  if (!enemy.getComponent<EnemyDeadScript>()) enemy.addComponent<EnemyDeadScript>();
  // Renamed at once, before the death sequence has had its start step and switched the collider
  // off, so another contact in between counts no second kill.
  enemy.setName(std::string(names::kUsed));
  if (auto* hud = InGameUIController::Static.get()) ++hud->killCount;
  if (auto* sound = SoundController::Static.get()) sound->PlayEmemyDead();
}

// Points at the HUD's own flag rather than a copy, so the caller can pass the flag itself to the
// velocity step. Null when no HUD is live.
bool* PlayerController::jumpRequest() const {
  auto* hud = InGameUIController::Static.get();
  return hud ? &hud->isJumpButtonPressed : nullptr;
}

// An index outside the list, which includes any index into an empty one, or a missing material
// leaves the last picture in place.
void PlayerController::showFrame(const std::vector<Ref<Texture>>& frames, int frame) {
  if (frame < 0 || frame >= static_cast<int>(frames.size()) || !playerMaterial) return;
  playerMaterial->setMainTexture(frames[frame].get());
}

void PlayerController::PlayerRunAnimation() {
  const auto& frames = playerRunCycleTexture;
  // With 8 frames the last index is 7: a count of 6.6 shows frame 7, and 7.3 starts again at 0.
  // The size is made a float before 1 is taken away, so an empty list gives -1 and not a huge
  // unsigned number.
  if (textureCount > static_cast<float>(frames.size()) - 1.0f) textureCount = 0.0f;
  showFrame(frames, roundToInt(textureCount));
  textureCount += playerRunAnimSpeed * Time::deltaTime();
}

// Uses the same counter as the run cycle and does not reset it, so the attack begins at whatever
// count the run left.
void PlayerController::PlayerAttack1Animation() {
  const auto& frames = PlayerAttack1Textures;
  float lastFrame = static_cast<float>(frames.size()) - 1.0f;
  // The step still finishes after this. With 5 frames, a count of 4.2 goes back to running and
  // shows frame 4 once more, while 4.6 rounds to 5 and shows nothing. An empty list ends the
  // attack at once.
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
  // started once and left to run.
  if (deathFallStarted_) return;
  // Nothing in start clears this flag, so one player object falls once however many dead steps
  // follow.
  deathFallStarted_ = true;
  gameObject().addComponent<Playerdead>();
}

}  // namespace qm
