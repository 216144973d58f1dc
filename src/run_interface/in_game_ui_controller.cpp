/*
 * Drives the in-run screen from one update per frame step: it settles the lives, refreshes the
 * read-outs, then dispatches input. A press or release goes through hitTest, which leaves the
 * object and its name in hitObject and hitObjName; KeyDownState answers with sound and faces,
 * KeyUpState with the action. When the lives are gone, ongameEnded runs once, guarded by justOnce,
 * and hands the run's totals to the score card. Scene changes from the buttons and the closing ad
 * are delayed calls made by registered name.
 */
#include "run_interface/in_game_ui_controller.h"

#include <string>

#include "ads/ad_mob.h"
#include "front_end/progress_keys.h"
#include "front_end/sound_controller.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_manager.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run_interface/power_up_timer.h"
#include "run_interface/run_halt.h"
#include "shared/back_bounce.h"
#include "shared/number_text.h"
#include "shared/object_names.h"
#include "shared/rounding.h"

namespace qm {

namespace {

constexpr std::string_view kMenuScene = "Mainmenu";

// Given to PowerUpTimer's countdown only; the shield itself is raised by a separate message that
// carries no duration.
constexpr float kShieldSeconds = 20.0f;
// The loading overlay and the card's slide are seen for this long before the scene changes.
constexpr float kLeaveDelaySeconds = 1.0f;
// The card rests this long, whole and still, before the run's ad may cover it.
constexpr float kResultAtRestSeconds = 0.1f;

void setActive(const Ref<GameObject>& object, bool on) {
  if (object) object->setActive(on);
}

void setText(const Ref<TextMesh>& text, std::string value) {
  if (text) text->setText(std::move(value));
}

// The buttons that click when pressed; the action buttons, pressed all through a run, do not.
bool clicks(std::string_view button) {
  return button == hud_buttons::kPause || button == hud_buttons::kResume ||
         button == hud_buttons::kTryAgain || button == hud_buttons::kHome ||
         button == hud_buttons::kShield;
}

void playClick() {
  if (auto* sound = SoundController::Static.get()) sound->PlayClickSound();
}

}  // namespace

void InGameUIController::describe(ClassBuilder<InGameUIController>& c) {
  describeInputAndCounts(c);
  describeControls(c);
  describeTexts(c);
  describeButtonFaces(c);
  describeRunState(c);
  describeLivesPromptAndCard(c);
  describeRunEndState(c);
  // The themes of the base class are registered between two parts of this class, so moving a call
  // here moves its fields in the table.
  WorldThemes::describeThemes(c);
  describePowerDisplay(c);
  describeOperations(c);
}

void InGameUIController::describeInputAndCounts(ClassBuilder<InGameUIController>& c) {
  c.staticField("Static", &InGameUIController::Static);
  c.field("InGameUICam", &InGameUIController::InGameUICam);
  c.field("hitObjName", &InGameUIController::hitObjName);
  c.field("CollectedCoins", &InGameUIController::CollectedCoins);
  c.field("killCount", &InGameUIController::killCount);
  c.field("finalCollectedCoins", &InGameUIController::finalCollectedCoins);
  c.field("finalDistance", &InGameUIController::finalDistance);
  c.field("coinsToDisplay", &InGameUIController::coinsToDisplay);
  c.field("ingameCoinText", &InGameUIController::ingameCoinText);
  c.field("ingameDistanceText", &InGameUIController::ingameDistanceText);
  c.field("IngameKilltext", &InGameUIController::IngameKilltext);
}

void InGameUIController::describeControls(ClassBuilder<InGameUIController>& c) {
  c.field("finalScoreBoard", &InGameUIController::finalScoreBoard);
  c.field("resumeMenu", &InGameUIController::resumeMenu);
  c.field("pauseButton", &InGameUIController::pauseButton);
  c.field("FinalScoreCard", &InGameUIController::FinalScoreCard);
  c.field("BgSoundObj", &InGameUIController::BgSoundObj);
  c.field("leftAnchor", &InGameUIController::leftAnchor);
  c.field("rightAnchor", &InGameUIController::rightAnchor);
  c.field("PowerupTimer", &InGameUIController::PowerupTimer);
  c.field("ShieldPower", &InGameUIController::ShieldPower);
  c.field("Loadingmenu", &InGameUIController::Loadingmenu);
  c.field("NewBestDistance", &InGameUIController::NewBestDistance);
  c.field("JumpButton", &InGameUIController::JumpButton);
  c.field("AttackButton", &InGameUIController::AttackButton);
  c.field("playerPosition", &InGameUIController::playerPosition);
  c.field("isGamedEnded", &InGameUIController::isGamedEnded);
}

void InGameUIController::describeTexts(ClassBuilder<InGameUIController>& c) {
  c.field("finalCoinsText", &InGameUIController::finalCoinsText);
  c.field("finalDistanceText", &InGameUIController::finalDistanceText);
  c.field("BestDistanceText", &InGameUIController::BestDistanceText);
  c.field("ShieldCountText", &InGameUIController::ShieldCountText);
  c.field("lifeCountText", &InGameUIController::lifeCountText);
  c.field("finalKillstext", &InGameUIController::finalKillstext);
}

void InGameUIController::describeButtonFaces(ClassBuilder<InGameUIController>& c) {
  c.field("pauseBtnRender", &InGameUIController::pauseBtnRender);
  c.field("homeBtnRender", &InGameUIController::homeBtnRender);
  c.field("GameOverhomeBtnRender", &InGameUIController::GameOverhomeBtnRender);
  c.field("tryAgainBtnRender", &InGameUIController::tryAgainBtnRender);
  c.field("GameOvertryAgainBtnRender", &InGameUIController::GameOvertryAgainBtnRender);
  c.field("resumeBtnRender", &InGameUIController::resumeBtnRender);
  c.field("JumpButtonRender", &InGameUIController::JumpButtonRender);
  c.field("AttackButtonRender", &InGameUIController::AttackButtonRender);
  c.field("pauseBtnTexture", &InGameUIController::pauseBtnTexture);
  c.field("homeBtnTexturer", &InGameUIController::homeBtnTexturer);
  c.field("GameOverhomeBtnTexture", &InGameUIController::GameOverhomeBtnTexture);
  c.field("tryAgainBtnTexture", &InGameUIController::tryAgainBtnTexture);
  c.field("GameOvertryAgainBtnTexture", &InGameUIController::GameOvertryAgainBtnTexture);
  c.field("resumeBtnTexture", &InGameUIController::resumeBtnTexture);
  c.field("JumpButtonTexture", &InGameUIController::JumpButtonTexture);
  c.field("AttackButtonTexture", &InGameUIController::AttackButtonTexture);
}

void InGameUIController::describeRunState(ClassBuilder<InGameUIController>& c) {
  c.field("originalBestDistancePosition", &InGameUIController::originalBestDistancePosition)
      .setStateOnly(true);
  c.field("ShieldPowerCount", &InGameUIController::ShieldPowerCount);
  c.field("shieldPoweActive", &InGameUIController::shieldPoweActive);
  c.field("HelthCount", &InGameUIController::HelthCount);
  c.field("trailRender", &InGameUIController::trailRender);
  c.field("isJumpButtonPressed", &InGameUIController::isJumpButtonPressed);
  c.field("isAttackButtonPressed", &InGameUIController::isAttackButtonPressed);
}

void InGameUIController::describeLivesPromptAndCard(ClassBuilder<InGameUIController>& c) {
  c.field("Helth1", &InGameUIController::Helth1);
  c.field("Helth2", &InGameUIController::Helth2);
  c.field("Helth3", &InGameUIController::Helth3);
  c.field("TapToStart", &InGameUIController::TapToStart);
  c.field("Hud", &InGameUIController::Hud);
  c.field("GameOverBg", &InGameUIController::GameOverBg);
  c.field("GameOver", &InGameUIController::GameOver);
  c.field("CoinsObj", &InGameUIController::CoinsObj);
  c.field("KillsObj", &InGameUIController::KillsObj);
  c.field("DistanceObj", &InGameUIController::DistanceObj);
  c.field("BestdistanceObj", &InGameUIController::BestdistanceObj);
  c.field("jumpText", &InGameUIController::jumpText);
  c.field("attackText", &InGameUIController::attackText);
}

void InGameUIController::describeRunEndState(ClassBuilder<InGameUIController>& c) {
  c.field("hitObject", &InGameUIController::hitObject).setStateOnly(true);
  c.field("justOnce", &InGameUIController::justOnce).setStateOnly(true);
  // Registered without the member's trailing underscore.
  c.field("runEndedAt", &InGameUIController::runEndedAt_).setStateOnly(true);
}

void InGameUIController::describePowerDisplay(ClassBuilder<InGameUIController>& c) {
  c.field("powerShow", &InGameUIController::powerShow);
  c.field("powerIconMaterial", &InGameUIController::powerIconMaterial);
  c.field("powerIconTextures", &InGameUIController::powerIconTextures);
  c.field("powerAnimation", &InGameUIController::powerAnimation);
}

// The strings given to invoke in this file (stopPowerDisplay, lateLoadLevel, LoadLevel,
// showRunEndAd) match names registered here, so a rename has to be made in both places.
void InGameUIController::describeOperations(ClassBuilder<InGameUIController>& c) {
  c.op("OnGameStart", &InGameUIController::OnGameStart);
  c.op("UpdateInGameCoinCount", &InGameUIController::UpdateInGameCoinCount);
  c.op("showPowerDisplay", &InGameUIController::showPowerDisplay);
  c.op("stopPowerDisplay", &InGameUIController::stopPowerDisplay);
  c.op("Originaltextures", &InGameUIController::Originaltextures);
  c.op("pauseRun", &InGameUIController::pauseRun);
  c.op("resumeRun", &InGameUIController::resumeRun);
  c.op("ongameEnded", &InGameUIController::ongameEnded);
  c.op("DisableIngameUI", &InGameUIController::DisableIngameUI);
  c.op("EnableFinalScoreUI", &InGameUIController::EnableFinalScoreUI);
  c.op("showCoinScore", &InGameUIController::showCoinScore);
  c.op("showKillsScore", &InGameUIController::showKillsScore);
  c.op("showFinalDistance", &InGameUIController::showFinalDistance);
  c.op("lateLoadLevel", &InGameUIController::lateLoadLevel);
  c.op("LoadLevel", &InGameUIController::LoadLevel);
  c.op("showRunEndAd", &InGameUIController::showRunEndAd);
}

void InGameUIController::onEnable() {
  startWithRandomTheme();
  // The places are recorded before anything is moved. Recorded after layOutControls, they would be
  // the shifted ones, and every later layout would start from those instead of the scene's.
  placement_.rememberScenePlaces(hudPieces());
  layOutControls();
  prompt_.hudWaits();
}

// Expects the pieces to stand at their scene places: onEnable calls this just after recording
// them, layOutAgainIfTheScreenChanged just after restoring them. The two anchors are shifted
// first, and only then are the pieces gathered and fitted.
void InGameUIController::layOutControls() {
  placement_.shiftForTheScreensShape(leftAnchor.get(), rightAnchor.get());
  ControlPlacement::fitToTheScreen(hudPieces());
}

// Gathers plain pointers that own nothing, so each caller asks for a new set instead of keeping
// one. A reference that is empty in the scene becomes a null entry.
HudPieces InGameUIController::hudPieces() {
  HudPieces pieces{InGameUICam.get(),
                   Hud.get(),
                   leftAnchor.get(),
                   rightAnchor.get(),
                   {JumpButton.get(), jumpText.get()},
                   {AttackButton.get(), attackText.get()}};
  // The card's title and buttons reach a little past its background.
  constexpr float kCardReach = 1.1f;
  // The pause menu's panel is measured from its contents against the camera's view. With no menu,
  // no camera or no measurable extent, panels[0] keeps its initial value.
  if (resumeMenu && InGameUICam)
    if (std::optional<Rect> box =
            control_layout::cardExtentOf(*resumeMenu, InGameUICam->viewRect()))
      pieces.panels[0] = {resumeMenu.get(), box->size()};
  // The score card's size comes from its background alone: a world scale of 10 by 6 gives a panel
  // of 11 by 6.6.
  if (finalScoreBoard && GameOverBg)
    pieces.panels[1] = {finalScoreBoard.get(),
                        glm::vec2(GameOverBg->transform().lossyScale()) * kCardReach};
  pieces.selfPlaced = PowerupTimer.get();
  pieces.offJumpPath = {ShieldPower.get(), pauseButton.get()};
  return pieces;
}

void InGameUIController::layOutAgainIfTheScreenChanged() {
  if (!placement_.screenChanged()) return;
  // Laid out at the HUD's own size, as on activation; its scale (shrinking in) is kept.
  glm::vec3 hudScale = Hud ? Hud->transform().localScale() : glm::vec3(1.0f);
  if (Hud) Hud->transform().setLocalScale(glm::vec3(1.0f));
  placement_.restoreScenePlaces();
  layOutControls();
  if (Hud) Hud->transform().setLocalScale(hudScale);
}

void InGameUIController::start() {
  Static = this;
  setActive(resumeMenu, false);
  // This is where originalBestDistancePosition gets its value; the tally at the run's end hands it
  // back to the card.
  scoreCard_.parkBestDistance(originalBestDistancePosition);
  // The time scale outlives a scene's objects: pause() sets it to 0 and leaveByBack() goes without
  // touching it, so a run sets it for itself.
  Time::setTimeScale(1.0f);
  // Read before showShields below, which shows this field. From here on the field is the count on
  // screen, and the store is touched again only when a shield is spent.
  ShieldPowerCount = PlayerPrefs::GetInt(progress::kShieldCount, progress::kAbsent);
  setActive(Loadingmenu, false);
  readouts_.showShields(ShieldPowerCount);
  setActive(NewBestDistance, false);
  prompt_.atSceneStart();
  jump_.atRunStart();
  attack_.atRunStart();
}

void InGameUIController::OnGameStart() { prompt_.runStarted(); }

void InGameUIController::update() {
  layOutAgainIfTheScreenChanged();
  readouts_.showLives(HelthCount);
  // Two lives lost between two frame steps can take the count past 0; that ends the run too.
  if (HelthCount <= 0) ongameEnded();
  readouts_.hideLostHearts(HelthCount);
  prompt_.showOnceTheRunnerStands();
  const Input& in = input();
  if (in.getKeyUp(Key::Escape)) leaveByBack();
  pauseWhenAwayOrAsked(in);
  // When ongameEnded has just run above, this block is already skipped, so finalDistance keeps the
  // value of the frame step before, the same one the score card was given.
  if (!isGamedEnded) {
    // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The result is a whole
    // number, so the cast to an integer in showRun drops nothing.
    finalDistance = roundHalfEven(PlayerController::PlayerCurrentPosition.x);
    readouts_.showRun(finalDistance, CollectedCoins, killCount);
  }
  readMouse(in);
  readKeys(in);
  readGamepad(in);
  readTouches(in);
}

void InGameUIController::readMouse(const Input& in) {
  // Where a platform reports the first finger as the mouse too, the touch list wins, so a touch
  // is dispatched once.
  if (in.touchCount() != 0) return;
  // The release is handled before the press. With both in one frame step, the other order would
  // let Originaltextures undo the pressed face just shown.
  if (in.getMouseButtonUp(0)) {
    Originaltextures();
    KeyUpState(in.mousePosition());
  }
  if (in.getMouseButtonDown(0)) KeyDownState(in.mousePosition());
}

void InGameUIController::readKeys(const Input& in) {
  // The Space that starts the run (GameController) is not a jump as well.
  if (in.getKeyDown(Key::Space) && !prompt_.pressStartsTheRun()) jump_.keyed();
  if (in.getKeyDown(Key::E)) attack_.keyed();
}

void InGameUIController::readTouches(const Input& in) {
  // Each finger is dispatched by itself, so one can hold a button while another taps. Movement in
  // between is ignored: a finger counts where it lands and where it lifts.
  for (const Touch& touch : in.touches()) {
    if (touch.phase == TouchPhase::Began) {
      KeyDownState(touch.position);
    } else if (touch.phase == TouchPhase::Ended) {
      // A lifted finger puts the faces back as a mouse release does, or a face pressed by a
      // finger would stay pressed.
      Originaltextures();
      KeyUpState(touch.position);
    }
  }
}

// On a miss hitObject and hitObjName keep the values of the last hit, so a caller has to check the
// result before reading either.
bool InGameUIController::hitTest(glm::vec2 position) {
  if (!InGameUICam) return false;
  RaycastHit hit;
  if (!Physics::pick(*InGameUICam, position, hit) || !hit.collider) return false;
  hitObject = &hit.collider->gameObject();
  hitObjName = hitObject->name();
  return true;
}

// Gives only the answer to a press: click, pressed face and the action button's own reaction.
// Requests and menu actions wait for KeyUpState.
void InGameUIController::KeyDownState(glm::vec2 position) {
  if (!hitTest(position)) return;
  const std::string& name = hitObjName;
  if (clicks(name)) playClick();
  faces_.showPressed(name);
  if (name == hud_buttons::kJump) jump_.pressed();
  if (name == hud_buttons::kAttack) attack_.pressed();
}

void InGameUIController::KeyUpState(glm::vec2 position) {
  if (!hitTest(position)) return;
  // A reference to the member, not a copy: an action that ran another hitTest would change the
  // name under the comparisons.
  const std::string& name = hitObjName;
  // The pause menu and the score card each have a try-again and a home button under the same
  // names, so one branch serves both. A name not listed does nothing.
  if (name == hud_buttons::kPause) {
    pause();
  } else if (name == hud_buttons::kResume) {
    resume();
  } else if (name == hud_buttons::kTryAgain) {
    tryAgain();
  } else if (name == hud_buttons::kHome) {
    goHome();
  } else if (name == hud_buttons::kJump) {
    requestJump();
  } else if (name == hud_buttons::kAttack) {
    requestAttack();
  } else if (name == hud_buttons::kShield) {
    spendStoredShield();
  }
}

void InGameUIController::pause() {
  Time::setTimeScale(0.0f);
  controls_.showPaused();
}

void InGameUIController::resume() {
  controls_.showPlaying();
  Time::setTimeScale(1.0f);
}

// Reached from the pause menu and from the score card, so it clears away both. From the pause menu
// of a run still going, showRunEndAd does nothing.
void InGameUIController::tryAgain() {
  showRunEndAd();
  // From the pause menu the clock stands at 0. The delayed call below counts game time, so without
  // this the scene would never reload.
  Time::setTimeScale(1.0f);
  setActive(Loadingmenu, true);
  scoreCard_.sendAway();
  invoke("lateLoadLevel", kLeaveDelaySeconds);
  setActive(resumeMenu, false);
}

// Works as tryAgain does, with the clock restarted before the delayed call for the same reason,
// but ends in the menu scene.
void InGameUIController::goHome() {
  showRunEndAd();
  Time::setTimeScale(1.0f);
  invoke("LoadLevel", kLeaveDelaySeconds);
  setActive(Loadingmenu, true);
  setActive(resumeMenu, false);
  scoreCard_.sendAway();
}

// KeyUpState has just run hitTest, so hitObject is the very object the release fell on.
void InGameUIController::requestJump() { jump_.released(hitObject.get()); }

void InGameUIController::requestAttack() { attack_.released(hitObject.get()); }

void InGameUIController::spendStoredShield() {
  auto* player = PlayerController::Static.get();
  // Nothing is spent while a shield is already on, or a second tap would use up another for no
  // gain. With no player present, the count alone decides.
  if (ShieldPowerCount <= 0 || (player && player->isShieldOn)) return;
  if (GameObject* tagged = Engine::current().world().findWithTag(names::kPlayerTag))
    tagged->sendMessage("ActivateShield");
  if (auto* timer = PowerUpTimer::staticInst.get()) timer->startCountDown(kShieldSeconds);
  // Two counts go down: this one for the screen and the stored one below. With 3 in both, the
  // field and the store become 2 and the text reads " 2".
  --ShieldPowerCount;
  // Written at once, so leaving the run afterwards does not give the shield back. An absent key
  // is taken from 1 here, so the store never goes below 0 for a shield that was counted.
  PlayerPrefs::Update([](PrefsEdit& prefs) {
    // Lowers the number the store holds now instead of writing ShieldPowerCount over it. If 2 were
    // read at the start and the store has since risen to 5, it becomes 4, not 1.
    prefs.setInt(progress::kShieldCount,
                 prefs.getInt(progress::kShieldCount, progress::kShieldSpendBase) - 1);
    return true;
  });
  readouts_.showShields(ShieldPowerCount);
}

void InGameUIController::Originaltextures() { faces_.showNormal(); }

void InGameUIController::UpdateInGameCoinCount() {
  ++CollectedCoins;
  // The next showRun builds the same "Coins : N" and, finding it already shown, leaves the text
  // alone.
  readouts_.showCoinTaken(CollectedCoins);
}

void InGameUIController::showPowerDisplay() {
  // The gun is read at the moment of the call, so currentGunType must already hold the one just
  // taken.
  powerDisplay_.show(PlayerController::currentGunType);
  invoke("stopPowerDisplay", PowerDisplay::kSeconds);
}

void InGameUIController::stopPowerDisplay() { powerDisplay_.stop(); }

void InGameUIController::ongameEnded() {
  // update() calls this in every frame step without lives. Past this line the totals are tallied
  // and banked, which must happen once per run.
  if (justOnce) return;
  if (auto* game = GameController::Static.get()) game->isGameEnded = true;
  justOnce = true;
  runEndedAt_ = static_cast<float>(Time::time());
  run_halt::stopTheWorld();
  if (auto* player = PlayerController::Static.get()) player->speed = 0.0f;
  run_halt::stopCameraFollow();
  // Stops update() from refreshing the distance and the read-outs, so the totals tallied below
  // stay as they are.
  isGamedEnded = true;
  DisableIngameUI();
  // What DisableIngameUI leaves (kills, lives) would show behind the card: the HUD goes whole.
  setActive(Hud, false);
  // The board is switched on and the tally given to the card before arrive() brings its pieces in.
  EnableFinalScoreUI();
  scoreCard_.arrive();
  // A static of PlayerController, so it is set even when there is no player instance to slow down
  // above.
  PlayerController::currentState = PlayerStates::dead;
  // The player sees the fall and the card's count first: the ad waits until the card is at rest,
  // or until the player leaves it.
  invoke("showRunEndAd", cardSettlesAfter() + kResultAtRestSeconds);
}

float InGameUIController::cardSettlesAfter() { return ScoreCard::settlesAfter(); }

void InGameUIController::showRunEndAd() {
  // The first flag refuses a run that has not ended, the second a repeat. If the player leaves the
  // card early, leaving asks for the ad, and the delayed call from ongameEnded then finds
  // runEndAdAsked_ set.
  if (!justOnce || runEndAdAsked_) return;
  // Set before looking for AdMob, so a run that ends without one counts as asked and is not tried
  // again.
  runEndAdAsked_ = true;
  if (auto* ads = AdMob::o.get()) ads->show_Interstitial();
}

void InGameUIController::DisableIngameUI() { controls_.hideForTheRunsEnd(); }

void InGameUIController::EnableFinalScoreUI() {
  setActive(finalScoreBoard, true);
  fianlCoinsCaliculations();
}

void InGameUIController::fianlCoinsCaliculations() {
  // The totals go in by position: coins, kills, distance. The card also gets this controller's
  // object, whose class registers the three show operations below for its counters.
  scoreCard_.tally(gameObject(), {CollectedCoins, killCount, finalDistance},
                   originalBestDistancePosition);
}

void InGameUIController::showCoinScore(float value) {
  // The counter passes through fractions while it rolls up, so it is rounded for display: 41.7
  // shows as " 42".
  setText(finalCoinsText, " " + intText(roundToInt(value)));
}

void InGameUIController::showKillsScore(float value) {
  setText(finalKillstext, " " + intText(roundToInt(value)));
}

void InGameUIController::showFinalDistance(float value) {
  setText(finalDistanceText, intText(roundToInt(value)));
}

void InGameUIController::leaveByBack() {
  if (BackBounce::bounced()) return;
  // Marks this Back as handled, so that a repeat coming right after it is turned away by the test
  // above.
  BackBounce::screenChanged();
  // Leaving the score card this way is leaving it too: the finished run's ad comes now.
  showRunEndAd();
  // Goes at once, unlike goHome: no loading overlay and no delayed call, so it does not depend on
  // the game clock and works from a paused run too.
  loadScene(std::string(kMenuScene));
}

// Reloads the run's own scene for tryAgain; LoadLevel below, for all its similar name, goes to the
// menu.
void InGameUIController::lateLoadLevel() { reloadScene(); }

void InGameUIController::LoadLevel() { loadScene(std::string(kMenuScene)); }

}  // namespace qm
