#pragma once
// The in-run interface: the tap-to-start prompt, the heads-up display (distance, coins, kills,
// lives, stored shields), the on-screen buttons and the keys, the pause menu, the two-second
// power display of a new gun, the world looks, and the run's end once the lives are gone.
//
// The player's controls never act on the player: a button released (or Space / E) raises a
// one-shot request, isJumpButtonPressed or isAttackButtonPressed, that the player consumes. A
// button acts when the finger or mouse button is lifted over it; press and release are each
// hit-tested on their own through InGameUICam by the exact name of the collider's object.
// One per run scene, reached through `Static`; every reference is scene data owned by the world
// (objects, components) or the AssetStore (textures, materials).
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "run_interface/change_world_textures.h"
#include "run_interface/control_hint.h"
#include "run_interface/control_layout.h"
#include "shared/singleton.h"

namespace qm {

class Input;

class InGameUIController : public Behaviour, public WorldThemes {
  QM_CLASS(InGameUIController)
 public:
  static inline Singleton<InGameUIController> Static;

  // How far the control groups move along their own x axes for a screen shape (the scene
  // places them for shapes not listed, 16:10 among them).
  struct AnchorShift {
    glm::vec2 ratio;
    float left, right;
  };
  static constexpr AnchorShift kAnchorShifts[] = {
      {{4, 3}, 1.52f, -1.5f},
      {{3, 2}, 0.6f, -0.5f},
      {{16, 9}, -0.8f, 0.7f},
      {{5, 4}, 1.8f, -2.0f},
  };

  Ref<Camera> InGameUICam;  // casts presses and releases into the interface
  std::string hitObjName;   // object of the latest press or release that hit something

  int CollectedCoins = 0;      // this run's coins
  int killCount = 0;           // this run's kills
  float finalDistance = 0.0f;  // the player's x rounded half to even, until the run ends

  Ref<TextMesh> ingameCoinText, ingameDistanceText, IngameKilltext;
  Ref<GameObject> finalScoreBoard, resumeMenu, pauseButton, FinalScoreCard;
  Ref<GameObject> leftAnchor, rightAnchor;  // the two control groups
  Ref<GameObject> PowerupTimer;             // the shield countdown display
  Ref<GameObject> ShieldPower;              // the stored-shield control
  Ref<GameObject> Loadingmenu, NewBestDistance;
  Ref<GameObject> JumpButton, AttackButton;  // punched when used

  bool isGamedEnded = false;  // the run has ended: the read-outs stop

  Ref<TextMesh> finalCoinsText, finalDistanceText, BestDistanceText;
  Ref<TextMesh> ShieldCountText, lifeCountText, finalKillstext;

  // The eight button faces and their textures (entry 0 normal, 1 pressed), pair by pair.
  Ref<Renderer> pauseBtnRender, homeBtnRender, GameOverhomeBtnRender, tryAgainBtnRender,
      GameOvertryAgainBtnRender, resumeBtnRender, JumpButtonRender, AttackButtonRender;
  std::vector<Ref<Texture>> pauseBtnTexture, homeBtnTexturer, GameOverhomeBtnTexture,
      tryAgainBtnTexture, GameOvertryAgainBtnTexture, resumeBtnTexture, JumpButtonTexture,
      AttackButtonTexture;

  int ShieldPowerCount = 0;  // shields owned, read at the start, lowered when one is spent
  int HelthCount = 3;        // lives left

  Ref<Material> trailRender;  // the trail of a coin flying to the player

  // Raised on a jump (attack) request, cleared by whoever acts on it.
  bool isJumpButtonPressed = false;
  bool isAttackButtonPressed = false;

  Ref<GameObject> Helth1, Helth2, Helth3;  // life icons
  Ref<GameObject> TapToStart, Hud;
  // Pieces of the score card that slide in at the run's end.
  Ref<GameObject> GameOverBg, GameOver, CoinsObj, KillsObj, DistanceObj, BestdistanceObj;
  Ref<GameObject> jumpText, attackText;  // hint labels, hidden at the first use of their button

  // The power display of a newly picked-up gun: its root, the icon's material with the icons of
  // guns 2 to 5, and its clip.
  Ref<GameObject> powerShow;
  Ref<Material> powerIconMaterial;
  std::vector<Ref<Texture>> powerIconTextures;
  Ref<Animation> powerAnimation;

  // On activation: a random world look and the control groups laid out for the screen's shape.
  void onEnable() override;
  void start() override;
  // Lives, the run's end at no lives, the Back key, the read-outs, then mouse, keys and touches.
  void update() override;

  // The run has started: the prompt leaves and the HUD comes in.
  void OnGameStart();
  // One more coin, shown at once.
  void UpdateInGameCoinCount();
  // Shows the gun just taken for 2 s of game time, with gameplay frozen meanwhile.
  void showPowerDisplay();
  void stopPowerDisplay();
  // Every button face back to normal.
  void Originaltextures();

  // Declared for the scenes; nothing reads them (the run's end finds the music object by its
  // name, not through BgSoundObj).
  float finalCollectedCoins = 0.0f;
  float coinsToDisplay = 0.0f;
  Ref<GameObject> BgSoundObj;
  glm::vec3 playerPosition{0.0f};
  bool shieldPoweActive = false;

  // Holds a run under way exactly as the pause button does: the pause menu shows and the game
  // clock stops. Does nothing before the first tap, when already paused, at the run's end or
  // while leaving. The player leaving the app and the P key pause through here; so may anything
  // else that must hold a run. Never resumes by itself.
  void pauseRun();
  // Lets a paused run go on as the resume button does; nothing when the run is not paused.
  void resumeRun();
  // The pause button is on screen exactly while a run is under way and not paused.
  bool runUnderWay() const;
  bool runPaused() const;

  // The run is over. Acts only the first time: spawning, the runner, the background, the music,
  // the camera and the read-outs stop, the HUD leaves, the score card comes in and counts the
  // run up, the wallet and the best distance are written at once, and an interstitial is asked
  // for.
  void ongameEnded();
  void DisableIngameUI();
  void EnableFinalScoreUI();
  // The interstitial of a finished run, asked for once: when the score card is at rest, or as
  // soon as the player leaves the card. Nothing before the run's end.
  void showRunEndAd();
  // Seconds of game time from the run's end until every piece of the card is at rest.
  float cardSettlesAfter();

  // The local position BestDistanceText had in the scene, taken at the start step.
  glm::vec3 bestDistanceHome() const { return originalBestDistancePosition; }

  static void describe(ClassBuilder<InGameUIController>& c);

 private:
  // Press and release dispatch at a screen point in pixels (origin bottom-left).
  void KeyDownState(glm::vec2 position);
  void KeyUpState(glm::vec2 position);
  // The name of what the interface camera shows at `position`; false when it shows nothing.
  bool hitTest(glm::vec2 position);
  void layOutControls();
  // The player leaving the app pauses a run; the P key pauses and resumes it.
  void pauseWhenAwayOrAsked(const Input& in);
  // Shapes wider than 16:9, the safe area and the runner's place (control_layout.h).
  void fitControlsToScreen();
  HudPieces hudPieces();
  // A phone turned or a window resized: the same layout afresh from the scene's places.
  void layOutAgainIfTheScreenChanged();

  void pause();
  void resume();
  void tryAgain();
  void goHome();
  void spendStoredShield();
  void requestJump();
  void requestAttack();
  void leaveTheRun();
  // Back: the menu at once, from every phase, unless it is a bounce of a Back just handled.
  void leaveByBack();

  void lateLoadLevel();
  void LoadLevel();

  // A game controller: A jumps, X or B fire, Start pauses and resumes (as a tap on the pause or
  // resume button), Back leaves the run as the Back key does. Jump and fire only while the pause
  // button is up, so a pad's A in a menu works the menu instead.
  void readGamepad(const Input& in);
  Ref<GameObject> padStartTarget_;  // the button Start went down on, released when it comes up

  // The score card's tally: counters rolling up, best distance, the pieces' slides, the wallet.
  void fianlCoinsCaliculations();
  // Stores the run's coins and, when it is better, its distance, as one transaction.
  static void bankRun(int coins, float distance);
  struct CardSlide {
    Ref<GameObject>* piece;
    glm::vec3 to;  // local position
    float delay;   // seconds after the run's end
  };
  std::array<CardSlide, 6> cardSlides();
  // A value tween from 0 to `to` handing its value to `operation` on this object.
  void rollUpCounter(float to, std::string_view operation);
  void showCoinScore(float value);
  void showKillsScore(float value);
  void showFinalDistance(float value);
  void stopTheWorld();  // the background's scrolling and the music
  void stopCameraFollow();

  // The prompt shows once a tap starts the run: when the runner stands at the start.
  void showPromptOnceTheRunnerStands();
  // Whether this frame's press is the one that starts the run.
  bool pressStartsTheRun() const;

  glm::vec3 originalBestDistancePosition{0.0f};
  ControlHint jumpHint_{ControlHint::kJumpKey};
  ControlHint attackHint_{ControlHint::kAttackKey};
  bool promptShown_ = false;
  ScenePlaces scenePlaces_;
  glm::ivec2 laidOutScreen_{0};
  SafeAreaInsets laidOutInsets_;
  Ref<GameObject> hitObject;  // the object of the latest hit
  bool justOnce = false;      // the run's end has been carried out
  bool runEndAdAsked_ = false;
  float runEndedAt_ = -1.0f;          // game time of the run's end; negative while it runs
  std::int64_t startedOnFrame_ = -1;  // the frame OnGameStart ran in
};

}  // namespace qm
