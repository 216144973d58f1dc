#pragma once
// The in-run interface: the tap-to-start prompt, the heads-up display (distance, coins, kills,
// lives, stored shields), the on-screen buttons and the keys, the pause menu, the two-second
// power display of a new gun, the world looks, and the run's end once the lives are gone.
//
// The controller holds the scene's fields and the operations the game names, reads the input
// and routes it; each job is its own helper, owned here and handed the fields it works on:
//   StartPrompt (start_prompt.h)            the prompt, and the HUD that replaces it
//   HudReadouts (hud_readouts.h)            the HUD's numbers and hearts
//   ButtonFaces (button_faces.h)            the buttons' pressed and normal faces
//   ActionButton (action_button.h)          the jump and attack requests and their hints
//   HudControls (hud_controls.h)            what shows when playing, paused and at the end
//   ControlPlacement (control_placement.h)  the controls laid out for the screen
//   PowerDisplay (power_display.h)          the display of a gun just taken
//   ScoreCard (score_card.h)                the run's end on screen, and its banking
//   WorldThemes (change_world_textures.h)   the world looks
//
// The player's controls never act on the player: a button released (or Space / E) raises a
// one-shot request, isJumpButtonPressed or isAttackButtonPressed, that the player consumes. A
// button acts when the finger or mouse button is lifted over it; press and release are each
// hit-tested on their own through InGameUICam by the exact name of the collider's object.
// One per run scene, reached through `Static`; every reference is scene data owned by the world
// (objects, components) or the AssetStore (textures, materials). The helpers hold the addresses
// of fields of this object, which is never copied or moved.
#include <glm/glm.hpp>
#include <string>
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
#include "run_interface/action_button.h"
#include "run_interface/button_faces.h"
#include "run_interface/change_world_textures.h"
#include "run_interface/control_layout.h"
#include "run_interface/control_placement.h"
#include "run_interface/hud_button_names.h"
#include "run_interface/hud_controls.h"
#include "run_interface/hud_readouts.h"
#include "run_interface/power_display.h"
#include "run_interface/score_card.h"
#include "run_interface/start_prompt.h"
#include "shared/singleton.h"

namespace qm {

class Input;

class InGameUIController : public Behaviour, public WorldThemes {
  QM_CLASS(InGameUIController)
 public:
  static inline Singleton<InGameUIController> Static;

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
  // The field table, part by part in the order dumps list the fields.
  static void describeInputAndCounts(ClassBuilder<InGameUIController>& c);
  static void describeControls(ClassBuilder<InGameUIController>& c);
  static void describeTexts(ClassBuilder<InGameUIController>& c);
  static void describeButtonFaces(ClassBuilder<InGameUIController>& c);
  static void describeRunState(ClassBuilder<InGameUIController>& c);
  static void describeLivesPromptAndCard(ClassBuilder<InGameUIController>& c);
  static void describeRunEndState(ClassBuilder<InGameUIController>& c);
  static void describePowerDisplay(ClassBuilder<InGameUIController>& c);
  static void describeOperations(ClassBuilder<InGameUIController>& c);

  // Press and release dispatch at a screen point in pixels (origin bottom-left).
  void KeyDownState(glm::vec2 position);
  void KeyUpState(glm::vec2 position);
  // The name of what the interface camera shows at `position`; false when it shows nothing.
  bool hitTest(glm::vec2 position);
  // The mouse, the keys and the touches of this frame (readGamepad for a game controller).
  void readMouse(const Input& in);
  void readKeys(const Input& in);
  void readTouches(const Input& in);
  void layOutControls();
  // The player leaving the app pauses a run; the P key pauses and resumes it.
  void pauseWhenAwayOrAsked(const Input& in);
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
  void showCoinScore(float value);
  void showKillsScore(float value);
  void showFinalDistance(float value);

  glm::vec3 originalBestDistancePosition{0.0f};
  Ref<GameObject> hitObject;  // the object of the latest hit
  bool justOnce = false;      // the run's end has been carried out
  bool runEndAdAsked_ = false;
  float runEndedAt_ = -1.0f;  // game time of the run's end; negative while it runs

  // The helpers, each handed the fields its job works on.
  StartPrompt prompt_{{&TapToStart, &Hud}};
  HudReadouts readouts_{{&ingameDistanceText, &ingameCoinText, &IngameKilltext, &lifeCountText,
                         &ShieldCountText, &Helth2, &Helth3}};
  ButtonFaces faces_{{{
      {hud_buttons::kHome, &homeBtnRender, &homeBtnTexturer},
      {hud_buttons::kResume, &resumeBtnRender, &resumeBtnTexture},
      {hud_buttons::kTryAgain, &tryAgainBtnRender, &tryAgainBtnTexture},
      {hud_buttons::kTryAgain, &GameOvertryAgainBtnRender, &GameOvertryAgainBtnTexture},
      {hud_buttons::kHome, &GameOverhomeBtnRender, &GameOverhomeBtnTexture},
      {hud_buttons::kJump, &JumpButtonRender, &JumpButtonTexture},
      {hud_buttons::kAttack, &AttackButtonRender, &AttackButtonTexture},
      {hud_buttons::kPause, &pauseBtnRender, &pauseBtnTexture},
  }}};
  // The attack button's art looks the same at every 30-degree turn; it turns a step further at
  // every release.
  static constexpr float kAttackTurnDegrees = -30.0f;
  ActionButton jump_{{&JumpButton, &jumpText, &isJumpButtonPressed}, ControlHint::kJumpKey};
  ActionButton attack_{{&AttackButton, &attackText, &isAttackButtonPressed},
                       ControlHint::kAttackKey,
                       kAttackTurnDegrees};
  HudControls controls_{{&ingameCoinText, &ingameDistanceText, &leftAnchor, &rightAnchor,
                         &PowerupTimer, &pauseButton, &ShieldPower, &resumeMenu}};
  ControlPlacement placement_;
  PowerDisplay powerDisplay_{{&powerShow, &powerIconMaterial, &powerIconTextures, &powerAnimation}};
  ScoreCard scoreCard_{
      {&FinalScoreCard,
       {&GameOverBg, &GameOver, &CoinsObj, &KillsObj, &DistanceObj, &BestdistanceObj},
       &NewBestDistance,
       &BestDistanceText}};
};

}  // namespace qm
