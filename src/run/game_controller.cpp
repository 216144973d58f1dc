#include "run/game_controller.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "presentation/camerafollow.h"
#include "run/player_controller.h"
#include "run/spawn_beyond_view.h"
#include "run_interface/in_game_ui_controller.h"
#include "shared/object_names.h"

namespace qm {

namespace {

// How long each half of the white flash takes, and how long the world stays frozen after the
// flash has peaked; together they freeze gameplay for 2.5 s.
constexpr float kFlashUpSeconds = 1.5f;
// Outlasts the resume delay below by 0.5 s, so play returns while the last of the white is still
// fading.
constexpr float kFlashDownSeconds = 1.5f;
constexpr float kResumeAfterPeakSeconds = 1.0f;

// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

// The timers below call by these operation names, so renaming one means changing the matching
// invoke or invokeRepeating string as well.
void GameController::describe(ClassBuilder<GameController>& c) {
  c.staticField("Static", &GameController::Static);
  c.field("spawnBlock", &GameController::spawnBlock);
  c.field("NewCoins", &GameController::NewCoins);
  c.field("NewGuns", &GameController::NewGuns);
  c.field("NewEnemies", &GameController::NewEnemies);
  c.field("NewZapperPair", &GameController::NewZapperPair);
  c.field("ShieldIcon", &GameController::ShieldIcon);
  c.field("MagnetIcon", &GameController::MagnetIcon);
  c.field("NextPlatformDistance", &GameController::NextPlatformDistance);
  c.field("index", &GameController::index);
  c.field("PlayerObj", &GameController::PlayerObj);
  c.field("Blockcount", &GameController::Blockcount).setStateOnly(true);
  c.field("isGameEnded", &GameController::isGameEnded);
  c.field("Explosion1", &GameController::Explosion1);
  c.field("Explosion2", &GameController::Explosion2);
  c.field("Explosion3", &GameController::Explosion3);
  c.field("Explosion4", &GameController::Explosion4);
  c.field("Explosion5", &GameController::Explosion5);
  c.field("Explosion6", &GameController::Explosion6);
  c.field("SmokeParticle", &GameController::SmokeParticle);
  c.field("stopGameplay", &GameController::stopGameplay);
  c.field("WorldChanger", &GameController::WorldChanger);
  c.field("Rays", &GameController::Rays);
  c.field("WhiteFadeOut", &GameController::WhiteFadeOut);
  c.field("justOnce", &GameController::justOnce).setStateOnly(true);
  c.op("OnGameStart", &GameController::OnGameStart);
  c.op("StopInstantiate", &GameController::StopInstantiate);
  c.op("CreateNewCoins", &GameController::CreateNewCoins);
  c.op("CreateNewEnemies", &GameController::CreateNewEnemies);
  c.op("CreateNewZapperPair", &GameController::CreateNewZapperPair);
  c.op("CreateNewGuns", &GameController::CreateNewGuns);
  c.op("CreateNewShieldIcon", &GameController::CreateNewShieldIcon);
  c.op("CreateNewMagnetIcon", &GameController::CreateNewMagnetIcon);
  c.op("CreateNewBlock", &GameController::CreateNewBlock);
  c.op("ChangeWorld", &GameController::ChangeWorld);
  c.op("fadeToZero", &GameController::fadeToZero);
  c.op("reseumeWorldGameplay", &GameController::reseumeWorldGameplay);
}

// Clears isGameEnded whatever value the scene gave it, and hides the world-change effect until
// ChangeWorld() shows it.
void GameController::start() {
  Static = this;
  isGameEnded = false;
  if (WorldChanger) WorldChanger->setActive(false);
}

void GameController::update() {
  // The press and the idle state must meet in the same frame: a press made before the player is
  // idle is dropped, not remembered.
  if (primaryPressWentDown() && !justOnce && PlayerController::currentState == PlayerStates::idle) {
    if (auto* hud = InGameUIController::Static.get()) hud->OnGameStart();
    PlayerController::currentState = PlayerStates::running;
    // The follow is switched on only now. A missing camera or follow component does not hold up
    // the rest of the start.
    if (GameObject* camera = Engine::current().world().find(names::kMainCamera))
      if (auto* follow = camera->getComponent<Camerafollow>()) follow->setEnabled(true);
    OnGameStart();
    justOnce = true;
  }
  // Works outside a run too; during a freeze the guard in ChangeWorld() ignores it.
  if (input().getKeyDown(Key::T)) ChangeWorld();
}

bool GameController::primaryPressWentDown() const {
  // A finger going down counts as the primary press as well as the mouse button, so the run
  // starts the same way on a phone and on a desktop.
  const Input& in = input();
  if (in.getMouseButtonDown(0)) return true;
  // With a game controller, A or Start; on a keyboard, Space or Enter.
  if (in.getPadButtonDown(PadButton::A) || in.getPadButtonDown(PadButton::Start)) return true;
  if (in.getKeyDown(Key::Space) || in.getKeyDown(Key::Enter)) return true;
  for (const Touch& touch : in.touches())
    if (touch.phase == TouchPhase::Began) return true;
  return false;
}

void GameController::OnGameStart() {
  // The arguments are the first delay and then the period, in seconds: coins are due at 0.5, 7.0
  // and 13.5, world changes at 20, 60 and 100. The different periods keep the spawners from
  // settling into one shared beat.
  invokeRepeating("CreateNewCoins", 0.5f, 6.5f);
  invokeRepeating("CreateNewGuns", 3.3f, 15.0f);
  invokeRepeating("CreateNewZapperPair", 1.7f, 12.5f);
  invokeRepeating("CreateNewEnemies", 0.5f, 1.4f);
  invokeRepeating("CreateNewShieldIcon", 6.5f, 29.5f);
  invokeRepeating("CreateNewMagnetIcon", 2.5f, 18.5f);
  invokeRepeating("ChangeWorld", 20.0f, 40.0f);
}

// Cancels no timer; the raised flag makes maySpawn() refuse their later calls.
void GameController::StopInstantiate() { isGameEnded = true; }

bool GameController::maySpawn() const { return !isGameEnded && !stopGameplay; }

// Without a player the spawn distances count from the world origin.
float GameController::playerX() const {
  return PlayerObj ? PlayerObj->transform().position().x : 0.0f;
}

void GameController::spawn(const GameObject& original, glm::vec3 position) {
  instantiate(original, position, kNoRotation);
}

void GameController::CreateNewCoins() {
  // The empty list must be turned away before the draw, whose upper bound would be -1. Integer
  // ranges exclude that bound: four templates give Range(0, 3), so 0 to 2, and a single one gives
  // index 0.
  if (!maySpawn() || NewCoins.empty()) return;
  // The last coin template is held back (it is never drawn); with a single one, that one is used.
  int i = Random::Range(0, static_cast<int>(NewCoins.size()) - 1);
  if (!NewCoins[i]) return;
  spawn(*NewCoins[i], {playerX() + 20.0f, Random::Range(0.9f, 1.8f), 0.0f});
}

void GameController::CreateNewEnemies() {
  if (!maySpawn() || NewEnemies.empty()) return;
  // Here the excluded upper bound is the full size, so the last enemy can be drawn too.
  int i = Random::Range(0, static_cast<int>(NewEnemies.size()));
  const GameObject* enemy = NewEnemies[i].get();
  if (!enemy) return;
  // The low walkers come in further ahead so they have room to show before they reach the player.
  bool low =
      names::nameHas(enemy->name(), names::kType3) || names::nameHas(enemy->name(), names::kType5);
  // With the player at x = 100, a low walker asks for 118 and the others for 116;
  // spawnBeyondView() settles the final x from that and the template.
  float x = spawnBeyondView(playerX() + (low ? 18.0f : 16.0f), *enemy);
  spawn(*enemy, {x, low ? 1.9f : 3.9f, 0.0f});
}

void GameController::CreateNewZapperPair() {
  if (!maySpawn() || !NewZapperPair) return;
  // Whole units from 15 to 24, so a player at x = 100 meets the pair between 115 and 124.
  int ahead = Random::Range(15, 25);
  spawn(*NewZapperPair, {playerX() + static_cast<float>(ahead), 0.0f, -0.38f});
}

void GameController::CreateNewGuns() {
  if (!maySpawn() || NewGuns.empty()) return;
  logLine("creating guns");
  int i = Random::Range(0, static_cast<int>(NewGuns.size()));
  if (!NewGuns[i]) return;
  spawn(*NewGuns[i],
        {spawnBeyondView(playerX() + 15.0f, *NewGuns[i]), Random::Range(2.2f, 3.5f), -0.38f});
}

void GameController::CreateNewShieldIcon() {
  if (!maySpawn() || !ShieldIcon) return;
  spawn(*ShieldIcon, {playerX() + 40.0f, Random::Range(2.2f, 3.5f), 0.0f});
}

void GameController::CreateNewMagnetIcon() {
  if (!maySpawn() || !MagnetIcon) return;
  spawn(*MagnetIcon, {playerX() + 60.0f, Random::Range(2.2f, 3.5f), 0.0f});
}

void GameController::CreateNewBlock() {
  // A refused call leaves Blockcount alone, so the next accepted one fills the same grid place.
  if (!maySpawn() || spawnBlock.empty()) return;
  int i = Random::Range(0, static_cast<int>(spawnBlock.size()));
  index = i;
  // Blocks sit on a fixed grid, so the course never drifts with the player's speed or frame time.
  float x = static_cast<float>(NextPlatformDistance * Blockcount);
  // At a spacing of 70 the first two blocks land at x = 70 and 140. An unset template leaves a
  // gap, but the count still advances, so later blocks keep their places.
  if (spawnBlock[i]) spawn(*spawnBlock[i], {x, 0.0f, 0.0f});
  ++Blockcount;
}

void GameController::ChangeWorld() {
  // Also stops a second change from starting inside the first. A change refused here is not
  // postponed; the schedule tries again a full period later.
  if (stopGameplay) return;
  // Shown before the tweens below start, so that the effect is active while they run.
  if (WorldChanger) WorldChanger->setActive(true);
  stopGameplay = true;
  // The new look goes on at the flash's peak; its pictures are read from disk meanwhile.
  if (auto* hud = InGameUIController::Static.get()) hud->prefetchNextLook();
  if (WorldChanger && PlayerObj)
    WorldChanger->transform().setPosition(PlayerObj->transform().position() +
                                          glm::vec3(0.0f, 2.0f, 0.0f));
  if (Rays)
    Tween::scaleTo(*Rays, {4.0f, 6.0f, 2.0f},
                   {.duration = 1.0f, .easing = Ease::easeOutExpo, .name = "raysTween"});
  if (WhiteFadeOut) {
    // Starts the flash from fully clear, whatever alpha the overlay was left with.
    if (auto* overlay = WhiteFadeOut->getComponent<Renderer>())
      overlay->material().setColor({1.0f, 1.0f, 1.0f, 0.0f});
    Tween::fadeTo(*WhiteFadeOut, 1.0f, {.duration = kFlashUpSeconds, .easing = Ease::easeOutExpo});
  }
  // The chain hangs on this timer and not on the tween's completion, so it goes on even without an
  // overlay.
  invoke("fadeToZero", kFlashUpSeconds);
}

void GameController::fadeToZero() {
  // The overlay's own behaviours may answer the completion; the schedule below resumes play
  // either way.
  if (WhiteFadeOut)
    Tween::fadeTo(*WhiteFadeOut, 0.0f,
                  {.duration = kFlashDownSeconds,
                   .easing = Ease::easeOutExpo,
                   .onComplete = "reseumeWorldGameplay"});
  // Swapped while the overlay is at its whitest, which hides the change of pictures.
  if (auto* hud = InGameUIController::Static.get()) hud->ChangeWorldTextures();
  invoke("reseumeWorldGameplay", kResumeAfterPeakSeconds);
}

// Spawns missed during the freeze are not made up. For a change at 20 s, the enemy calls due at
// 20.1 and 21.5 are lost and the next one comes at 22.9.
void GameController::reseumeWorldGameplay() {
  if (WorldChanger) WorldChanger->setActive(false);
  stopGameplay = false;
}

}  // namespace qm
