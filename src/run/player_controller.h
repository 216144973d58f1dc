#pragma once
// The player of a run: its run state, the run to the right under its own gravity with a double
// jump, the run-cycle and attack frames swapped on its own material, the background scrollers
// switched on while it runs, and what it touches: level triggers, coins, pickups (guns with
// their ammunition, the 20 s shield, the magnet of 15 s plus its level), zappers, enemies and the
// fall catcher. One per run scene; the statics outlive the scene and are set afresh by the next
// player's start step. Units: world units and seconds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "run/runner_body.h"
#include "shared/game_types.h"
#include "shared/singleton.h"

namespace qm {

class UVScrolling;

class PlayerController : public Behaviour {
  QM_CLASS(PlayerController)
 public:
  static inline Singleton<PlayerController> Static;
  // The player's world position, written first thing in every frame step.
  static inline glm::vec3 PlayerCurrentPosition{0.0f};
  static inline bool isPlayerDead = false;
  static inline PlayerStates currentState = PlayerStates::idle;
  static inline GunType currentGunType = GunType::gun1;

  float speed = 6.0f;      // run speed, units/s
  float jumpSpeed = 8.0f;  // upward speed a jump gives, units/s
  float gravity = 20.0f;   // units/s²

  Ref<GameObject> Shield;       // the shield bubble, hidden until a shield is up
  Ref<GameObject> MagnetPower;  // the magnet field, active while the magnet runs

  float playerRunAnimSpeed = 12.0f;     // run-cycle frames per second
  float playerAttack1AnimSpeed = 0.3f;  // attack frames per frame step
  float textureCount = 0.0f;            // frame counter shared by the run and attack frames

  Ref<Texture> Gun1Texture, Gun2Texture, Gun3Texture, Gun4Texture, Gun5Texture;
  std::vector<Ref<Texture>> playerRunCycleTexture;
  std::vector<Ref<Texture>> PlayerAttack1Textures;
  Ref<Material> GunMeterial;  // shows the gun in hand

  // The ammunition read-out of guns 2 to 4: its root, the icon's material with one icon per gun
  // (0 gun 2, 1 gun 3, 2 gun 4) and the "x<rounds>" text.
  Ref<GameObject> BulletIndicator;
  Ref<Material> bulletIconMaterial;
  std::vector<Ref<Texture>> bullettextures;
  Ref<TextMesh> bulletRemainingCount;

  bool isShieldOn = false;
  bool isMagnet = false;

  Ref<GameObject> playerRenderer;       // the object whose renderer draws the player
  Ref<GameObject> gun5;                 // the laser beam, a child named with "laser_gun5"
  Ref<Transform> bulletStartTransfrom;  // the muzzle: bullets appear at its world position
  // Bullet templates of guns 1 to 4 (each with a BulletController of its kind).
  Ref<GameObject> bullet_for_gun1, bullet_for_gun2, bullet_for_gun3, bullet_for_gun4;
  Ref<GameObject> GunObj;     // the gun, punched on every shot
  glm::vec3 rayOffset{0.0f};  // from the player's position to the ground probe's origin

  // Name of the object of the latest trigger contact.
  std::string NameObj;

  void start() override;
  void update() override;
  // Decided by the other object's name: block triggers, coins, the entrance, zappers, then the
  // first of the gun, magnet and shield pickups.
  void onTriggerEnter(Collider& other) override;
  // The fall catcher under the course ends the run; an enemy is stomped from above, costs a life
  // when run into, or dies at the touch of the shield.
  void onControllerColliderHit(ControllerColliderHit& hit) override;

  // Raises the shield for 20 s (pickups and the HUD's stored-shield button, by message).
  void ActivateShield();
  // Switches the magnet field on and schedules its end after 15 s plus the magnet level.
  void ActiveMagnetPower();

  // The laser's end: beam off and gun 1 in hand, whatever gun is held by then.
  void DeactivateLaser();

  void ScrollBackGround();
  void stopScrollingBackground();

  // Tests give the player a body of their own before its start step; otherwise the start step
  // takes the character controller's.
  void setBody(std::unique_ptr<RunnerBody> body) { playerController_ = std::move(body); }
  // Jumps used since the player last stood on ground, plus one.
  int currentJumpCount() const { return jumpCount; }
  // Rounds left for guns 2, 3 and 4 (0 for the others); kept all run, whatever is in hand.
  int bulletCount(GunType gun) const;

  static void describe(ClassBuilder<PlayerController>& c);

 private:
  void runStep();
  // One shot per attack press, with the gun in hand.
  void WeaponHandling();
  void fireBullet(GunType gun);
  void fireLaser();
  void takeRound(GunType gun);
  void showRounds(int icon, int stock);
  void PlayerRunAnimation();
  void PlayerAttack1Animation();
  void startDeathFall();
  void SwitchOffShield();
  void DeactiveMagnetPower();
  void runIntoEnemy(Collider& enemyCollider);
  void killWithShield(GameObject& enemy);
  void collectCoin(GameObject& coin);
  void takeLife(glm::vec3 cameraPunch);
  // Guns 2 to 4: rounds by the stored ammunition level, the gun in hand and its read-out.
  void pickUpGun(GameObject& pickup, GunType gun, std::string_view levelKey, int& stock,
                 const Ref<Texture>& look, int icon, std::string_view logPrefix);
  void pickUpLaser(GameObject& pickup);
  void takeGun(GunType gun, const Ref<Texture>& look);
  void hideAndRemove(GameObject& object);
  void pickUpMagnet(GameObject& pickup);
  void pickUpShield(GameObject& pickup);
  // The jump request the HUD raises (Space or the jump button); null before the HUD exists.
  bool* jumpRequest() const;
  void showFrame(const std::vector<Ref<Texture>>& frames, int frame);

  glm::vec3 moveDirection{0.0f};
  int jumpCount = 1;
  std::unique_ptr<RunnerBody> playerController_;
  Ref<Material> playerMaterial;  // the renderer's own copy, owned by that renderer
  std::vector<Ref<UVScrolling>> scrollingScripts;
  bool deathFallStarted_ = false;  // the dead player's fall is started once
  int Bullet2Count = 0;
  int Bullet3Count = 0;
  int Bullet4Count = 0;
};

}  // namespace qm
