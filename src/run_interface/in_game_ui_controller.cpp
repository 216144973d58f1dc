#include "run_interface/in_game_ui_controller.h"

#include <algorithm>
#include <charconv>

#include "ads/ad_mob.h"
#include "front_end/progress_keys.h"
#include "front_end/sound_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"
#include "presentation/aspect_ratio.h"
#include "presentation/camerafollow.h"
#include "presentation/uv_scrolling.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run_interface/control_layout.h"
#include "run_interface/power_up_timer.h"
#include "shared/back_bounce.h"
#include "shared/number_text.h"
#include "shared/object_names.h"
#include "shared/rounding.h"

namespace qm {

namespace {

// Names of the buttons' objects, as the press and release dispatch look them up.
constexpr std::string_view kPauseBtn = "pauseBtn";
constexpr std::string_view kResumeBtn = "resumeBtn";
constexpr std::string_view kTryAgainBtn = "TryAgainBtn";
constexpr std::string_view kHomeBtn = "HomeBtn";
constexpr std::string_view kShieldBtn = "ShiledPickUp";
constexpr std::string_view kJumpButton = "JumpButton";
constexpr std::string_view kAttackButton = "AttackButton";

constexpr std::string_view kMenuScene = "Mainmenu";

constexpr float kShieldSeconds = 20.0f;
constexpr float kPowerDisplaySeconds = 2.0f;
// The loading overlay and the card's slide are seen for this long before the scene changes.
constexpr float kLeaveDelaySeconds = 1.0f;
constexpr glm::vec3 kButtonPunch{0.5f, 0.5f, 0.5f};
constexpr float kButtonPunchSeconds = 0.5f;
constexpr float kAttackTurnDegrees = -30.0f;
// The best-distance text waits this far aside until the score card brings it back.
constexpr float kBestDistanceParking = 40.0f;
constexpr glm::vec3 kHudEntryScale{5.0f, 5.0f, 5.0f};
constexpr glm::vec3 kCardAway{0.0f, 20.0f, 0.0f};
// The score card's timing after the run's end, seconds of game time: the card arrives, its
// counters roll up, its pieces slide in and the best distance comes back into place.
constexpr float kCardArrivalDelay = 0.2f;
constexpr float kCardArrival = 0.5f;
constexpr float kCounterDelay = 0.9f;
constexpr float kCounterSeconds = 0.5f;
constexpr float kCardSlideSeconds = 1.0f;
constexpr float kBestTextDelay = 1.95f;
constexpr float kBestTextSeconds = 0.5f;
// The card rests this long, whole and still, before the run's ad may cover it.
constexpr float kResultAtRestSeconds = 0.1f;

void setActive(const Ref<GameObject>& object, bool on) {
  if (object) object->setActive(on);
}

void setActive(const Ref<TextMesh>& text, bool on) {
  if (text) text->gameObject().setActive(on);
}

void setText(const Ref<TextMesh>& text, std::string value) {
  if (text) text->setText(std::move(value));
}

// A read-out refreshed every frame is rewritten only when its number changed: from four digits
// on, " Distance : N" no longer fits a string's inline buffer, and building it anew every frame
// would allocate every frame.
void showCount(const Ref<TextMesh>& text, std::string_view prefix, long long value) {
  if (!text) return;
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::string_view number(digits, static_cast<std::size_t>(end - digits));
  const std::string& shown = text->text();
  if (shown.size() == prefix.size() + number.size() && shown.starts_with(prefix) &&
      shown.ends_with(number))
    return;
  std::string fresh;
  fresh.reserve(prefix.size() + number.size());
  fresh.append(prefix).append(number);
  text->setText(std::move(fresh));
}

// Entry 0 of a face list is the normal face, entry 1 the pressed one.
void showFace(const Ref<Renderer>& face, const std::vector<Ref<Texture>>& textures,
              std::size_t entry) {
  if (!face || entry >= textures.size()) return;
  face->material().setMainTexture(textures[entry].get());
}

void playClick() {
  if (auto* sound = SoundController::Static.get()) sound->PlayClickSound();
}

void punch(const Ref<GameObject>& button) {
  if (button) Tween::punchScale(*button, kButtonPunch, {.duration = kButtonPunchSeconds});
}

}  // namespace

void InGameUIController::describe(ClassBuilder<InGameUIController>& c) {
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
  c.field("finalCoinsText", &InGameUIController::finalCoinsText);
  c.field("finalDistanceText", &InGameUIController::finalDistanceText);
  c.field("BestDistanceText", &InGameUIController::BestDistanceText);
  c.field("ShieldCountText", &InGameUIController::ShieldCountText);
  c.field("lifeCountText", &InGameUIController::lifeCountText);
  c.field("finalKillstext", &InGameUIController::finalKillstext);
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
  c.field("originalBestDistancePosition", &InGameUIController::originalBestDistancePosition)
      .setStateOnly(true);
  c.field("ShieldPowerCount", &InGameUIController::ShieldPowerCount);
  c.field("shieldPoweActive", &InGameUIController::shieldPoweActive);
  c.field("HelthCount", &InGameUIController::HelthCount);
  c.field("trailRender", &InGameUIController::trailRender);
  c.field("isJumpButtonPressed", &InGameUIController::isJumpButtonPressed);
  c.field("isAttackButtonPressed", &InGameUIController::isAttackButtonPressed);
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
  c.field("hitObject", &InGameUIController::hitObject).setStateOnly(true);
  c.field("justOnce", &InGameUIController::justOnce).setStateOnly(true);
  c.field("runEndedAt", &InGameUIController::runEndedAt_).setStateOnly(true);
  WorldThemes::describeThemes(c);
  c.field("powerShow", &InGameUIController::powerShow);
  c.field("powerIconMaterial", &InGameUIController::powerIconMaterial);
  c.field("powerIconTextures", &InGameUIController::powerIconTextures);
  c.field("powerAnimation", &InGameUIController::powerAnimation);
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
  scenePlaces_.remember(hudPieces());
  layOutControls();
  if (Hud) Hud->transform().setLocalScale(kHudEntryScale);
}

void InGameUIController::layOutControls() {
  laidOutScreen_ = {Screen::width(), Screen::height()};
  laidOutInsets_ = Screen::safeAreaInsets();
  glm::vec2 ratio = AspectRatio::GetAspectRatio(Screen::width(), Screen::height());
  for (const AnchorShift& shift : kAnchorShifts) {
    if (ratio != shift.ratio) continue;
    if (leftAnchor) leftAnchor->transform().translate({shift.left, 0.0f, 0.0f}, Space::Self);
    if (rightAnchor) rightAnchor->transform().translate({shift.right, 0.0f, 0.0f}, Space::Self);
    break;
  }
  fitControlsToScreen();
}

HudPieces InGameUIController::hudPieces() {
  HudPieces pieces{InGameUICam.get(),
                   Hud.get(),
                   leftAnchor.get(),
                   rightAnchor.get(),
                   {JumpButton.get(), jumpText.get()},
                   {AttackButton.get(), attackText.get()}};
  // The card's title and buttons reach a little past its background.
  constexpr float kCardReach = 1.1f;
  if (resumeMenu && InGameUICam)
    if (std::optional<Rect> box =
            control_layout::cardExtentOf(*resumeMenu, InGameUICam->viewRect()))
      pieces.panels[0] = {resumeMenu.get(), box->size()};
  if (finalScoreBoard && GameOverBg)
    pieces.panels[1] = {finalScoreBoard.get(),
                        glm::vec2(GameOverBg->transform().lossyScale()) * kCardReach};
  pieces.selfPlaced = PowerupTimer.get();
  pieces.offJumpPath = {ShieldPower.get(), pauseButton.get()};
  return pieces;
}

void InGameUIController::fitControlsToScreen() {
  AnchorShift wide{};
  for (const AnchorShift& shift : kAnchorShifts)
    if (shift.ratio == glm::vec2(16, 9)) wide = shift;
  control_layout::layOut(hudPieces(), Screen::width(), Screen::height(), Screen::safeAreaInsets(),
                         wide.left, wide.right);
}

void InGameUIController::layOutAgainIfTheScreenChanged() {
  if (laidOutScreen_ == glm::ivec2(Screen::width(), Screen::height()) &&
      laidOutInsets_ == Screen::safeAreaInsets())
    return;
  // Laid out at the HUD's own size, as on activation; its scale (shrinking in) is kept.
  glm::vec3 hudScale = Hud ? Hud->transform().localScale() : glm::vec3(1.0f);
  if (Hud) Hud->transform().setLocalScale(glm::vec3(1.0f));
  scenePlaces_.restore();
  layOutControls();
  if (Hud) Hud->transform().setLocalScale(hudScale);
}

void InGameUIController::start() {
  Static = this;
  setActive(resumeMenu, false);
  if (BestDistanceText) {
    Transform& best = BestDistanceText->transform();
    originalBestDistancePosition = best.localPosition();
    best.translate({kBestDistanceParking, 0.0f, 0.0f}, Space::Self);
  }
  Time::setTimeScale(1.0f);
  ShieldPowerCount = PlayerPrefs::GetInt(progress::kShieldCount, progress::kAbsent);
  setActive(Loadingmenu, false);
  setText(ShieldCountText, " " + intText(ShieldPowerCount));
  setActive(NewBestDistance, false);
  if (TapToStart)
    Tween::shakeRotation(*TapToStart, {0.1f, 0.1f, 0.01f},
                         {.duration = 0.3f, .loop = LoopType::loop});
  // Hidden while the runner walks in (a tap then does nothing); its shake runs meanwhile.
  if (TapToStart)
    if (auto* look = TapToStart->getComponent<Renderer>()) look->setEnabled(false);
  jumpHint_.atRunStart(jumpText);
  attackHint_.atRunStart(attackText);
}

void InGameUIController::showPromptOnceTheRunnerStands() {
  if (promptShown_ || !TapToStart) return;
  bool started = Hud && Hud->activeSelf();
  if (!started && PlayerController::currentState != PlayerStates::idle) return;
  promptShown_ = true;
  if (auto* look = TapToStart->getComponent<Renderer>()) look->setEnabled(true);
}

bool InGameUIController::pressStartsTheRun() const {
  // The HUD comes with the first press while the runner stands; this frame's press started it if
  // the HUD came in this very frame, or will if the runner is still standing without it.
  if (startedOnFrame_ == Time::frameCount()) return true;
  return !(Hud && Hud->activeSelf()) && PlayerController::currentState == PlayerStates::idle;
}

void InGameUIController::OnGameStart() {
  startedOnFrame_ = Time::frameCount();
  if (TapToStart) {
    Tween::scaleTo(*TapToStart, {3.0f, 3.001f, 2.001f},
                   {.duration = 0.5f, .easing = Ease::easeInOutBack});
    Tween::fadeTo(*TapToStart, 0.0f, {.duration = 0.3f});
  }
  setActive(Hud, true);
  if (Hud)
    Tween::scaleTo(*Hud, {1.0f, 1.0f, 1.0f}, {.duration = 0.9f, .easing = Ease::easeInOutExpo});
}

void InGameUIController::update() {
  layOutAgainIfTheScreenChanged();
  showCount(lifeCountText, "", HelthCount);
  // Two lives lost between two frame steps can take the count past 0; that ends the run too.
  if (HelthCount <= 0) ongameEnded();
  if (HelthCount == 2) {
    setActive(Helth3, false);
  } else if (HelthCount == 1) {
    setActive(Helth3, false);
    setActive(Helth2, false);
  }
  showPromptOnceTheRunnerStands();
  const Input& in = input();
  if (in.getKeyUp(Key::Escape)) leaveByBack();
  pauseWhenAwayOrAsked(in);
  if (!isGamedEnded) {
    finalDistance = roundHalfEven(PlayerController::PlayerCurrentPosition.x);
    showCount(ingameDistanceText, " Distance : ", static_cast<long long>(finalDistance));
    showCount(ingameCoinText, "Coins : ", CollectedCoins);
    showCount(IngameKilltext, "Kills : ", killCount);
  }
  // Where a platform reports the first finger as the mouse too, the touch list wins, so a touch
  // is dispatched once.
  bool noTouches = in.touchCount() == 0;
  if (noTouches && in.getMouseButtonUp(0)) {
    Originaltextures();
    KeyUpState(in.mousePosition());
  }
  if (noTouches && in.getMouseButtonDown(0)) KeyDownState(in.mousePosition());
  // The Space that starts the run (GameController) is not a jump as well.
  if (in.getKeyDown(Key::Space) && !pressStartsTheRun()) {
    isJumpButtonPressed = true;
    punch(JumpButton);
  }
  if (in.getKeyDown(Key::E)) {
    isAttackButtonPressed = true;
    punch(AttackButton);
  }
  readGamepad(in);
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

bool InGameUIController::hitTest(glm::vec2 position) {
  if (!InGameUICam) return false;
  RaycastHit hit;
  if (!Physics::pick(*InGameUICam, position, hit) || !hit.collider) return false;
  hitObject = &hit.collider->gameObject();
  hitObjName = hitObject->name();
  return true;
}

void InGameUIController::KeyDownState(glm::vec2 position) {
  if (!hitTest(position)) return;
  const std::string& name = hitObjName;
  if (name == kPauseBtn) {
    playClick();
    showFace(pauseBtnRender, pauseBtnTexture, 1);
  } else if (name == kResumeBtn) {
    playClick();
    showFace(resumeBtnRender, resumeBtnTexture, 1);
  } else if (name == kTryAgainBtn) {
    // The pause menu's and the score card's buttons share the name: both show pressed.
    playClick();
    showFace(tryAgainBtnRender, tryAgainBtnTexture, 1);
    showFace(GameOvertryAgainBtnRender, GameOvertryAgainBtnTexture, 1);
  } else if (name == kHomeBtn) {
    playClick();
    showFace(homeBtnRender, homeBtnTexturer, 1);
    showFace(GameOverhomeBtnRender, GameOverhomeBtnTexture, 1);
  } else if (name == kShieldBtn) {
    playClick();
  } else if (name == kJumpButton) {
    showFace(JumpButtonRender, JumpButtonTexture, 1);
    isJumpButtonPressed = false;
  } else if (name == kAttackButton) {
    showFace(AttackButtonRender, AttackButtonTexture, 1);
    isAttackButtonPressed = false;
  }
}

void InGameUIController::KeyUpState(glm::vec2 position) {
  if (!hitTest(position)) return;
  const std::string& name = hitObjName;
  if (name == kPauseBtn) {
    pause();
  } else if (name == kResumeBtn) {
    resume();
  } else if (name == kTryAgainBtn) {
    tryAgain();
  } else if (name == kHomeBtn) {
    goHome();
  } else if (name == kJumpButton) {
    requestJump();
  } else if (name == kAttackButton) {
    requestAttack();
  } else if (name == kShieldBtn) {
    spendStoredShield();
  }
}

void InGameUIController::pause() {
  Time::setTimeScale(0.0f);
  setActive(ingameCoinText, false);
  setActive(ingameDistanceText, false);
  setActive(leftAnchor, false);
  setActive(rightAnchor, false);
  setActive(PowerupTimer, false);
  setActive(pauseButton, false);
  setActive(ShieldPower, false);
  setActive(resumeMenu, true);
}

void InGameUIController::resume() {
  setActive(ingameCoinText, true);
  setActive(ingameDistanceText, true);
  setActive(leftAnchor, true);
  setActive(rightAnchor, true);
  setActive(resumeMenu, false);
  setActive(pauseButton, true);
  // The pause hid these two as well. The countdown display comes back in the middle of its
  // countdown and carries on; with none running it waits at its hiding place out of view, so the
  // next countdown can slide it in.
  setActive(ShieldPower, true);
  setActive(PowerupTimer, true);
  Time::setTimeScale(1.0f);
}

void InGameUIController::tryAgain() {
  showRunEndAd();
  Time::setTimeScale(1.0f);
  setActive(Loadingmenu, true);
  if (FinalScoreCard)
    Tween::moveTo(*FinalScoreCard, kCardAway,
                  {.duration = 0.5f, .easing = Ease::easeOutExpo, .space = Space::Self});
  invoke("lateLoadLevel", kLeaveDelaySeconds);
  setActive(resumeMenu, false);
}

void InGameUIController::goHome() {
  showRunEndAd();
  Time::setTimeScale(1.0f);
  invoke("LoadLevel", kLeaveDelaySeconds);
  setActive(Loadingmenu, true);
  setActive(resumeMenu, false);
  if (FinalScoreCard)
    Tween::moveTo(*FinalScoreCard, kCardAway,
                  {.duration = 0.5f, .easing = Ease::easeOutExpo, .space = Space::Self});
}

void InGameUIController::requestJump() {
  isJumpButtonPressed = true;
  punch(JumpButton);
  if (jumpText && jumpText->activeSelf()) jumpText->setActive(false);
  jumpHint_.used();
}

void InGameUIController::requestAttack() {
  isAttackButtonPressed = true;
  punch(AttackButton);
  // The button keeps turning a further step at every release; its art looks the same at every
  // 30-degree turn.
  if (hitObject) hitObject->transform().rotate({0.0f, 0.0f, kAttackTurnDegrees}, Space::Self);
  if (attackText && attackText->activeSelf()) attackText->setActive(false);
  attackHint_.used();
}

void InGameUIController::spendStoredShield() {
  auto* player = PlayerController::Static.get();
  if (ShieldPowerCount <= 0 || (player && player->isShieldOn)) return;
  if (GameObject* tagged = Engine::current().world().findWithTag(names::kPlayerTag))
    tagged->sendMessage("ActivateShield");
  if (auto* timer = PowerUpTimer::staticInst.get()) timer->startCountDown(kShieldSeconds);
  --ShieldPowerCount;
  // Written at once, so leaving the run afterwards does not give the shield back. An absent key
  // is taken from 1 here, so the store never goes below 0 for a shield that was counted.
  PlayerPrefs::Update([](PrefsEdit& prefs) {
    prefs.setInt(progress::kShieldCount,
                 prefs.getInt(progress::kShieldCount, progress::kShieldSpendBase) - 1);
    return true;
  });
  setText(ShieldCountText, " " + intText(ShieldPowerCount));
}

void InGameUIController::Originaltextures() {
  showFace(homeBtnRender, homeBtnTexturer, 0);
  showFace(resumeBtnRender, resumeBtnTexture, 0);
  showFace(tryAgainBtnRender, tryAgainBtnTexture, 0);
  showFace(GameOvertryAgainBtnRender, GameOvertryAgainBtnTexture, 0);
  showFace(GameOverhomeBtnRender, GameOverhomeBtnTexture, 0);
  showFace(JumpButtonRender, JumpButtonTexture, 0);
  showFace(AttackButtonRender, AttackButtonTexture, 0);
  showFace(pauseBtnRender, pauseBtnTexture, 0);
}

void InGameUIController::UpdateInGameCoinCount() {
  ++CollectedCoins;
  setText(ingameCoinText, "Coins : " + intText(CollectedCoins));
}

void InGameUIController::showPowerDisplay() {
  setActive(powerShow, true);
  if (auto* game = GameController::Static.get()) game->stopGameplay = true;
  if (powerAnimation) powerAnimation->play();
  int icon = -1;
  switch (PlayerController::currentGunType) {
    case GunType::gun2:
      icon = 0;
      break;
    case GunType::gun3:
      icon = 1;
      break;
    case GunType::gun4:
      icon = 2;
      break;
    case GunType::gun5:
      icon = 3;
      break;
    case GunType::gun1:
      break;
  }
  if (icon >= 0 && powerIconMaterial && icon < static_cast<int>(powerIconTextures.size()))
    powerIconMaterial->setMainTexture(powerIconTextures[icon].get());
  invoke("stopPowerDisplay", kPowerDisplaySeconds);
}

void InGameUIController::stopPowerDisplay() {
  // One flag with the world change: whichever clears it first ends the freeze for both.
  if (auto* game = GameController::Static.get()) game->stopGameplay = false;
  if (powerAnimation) powerAnimation->stop();
  setActive(powerShow, false);
}

void InGameUIController::ongameEnded() {
  if (justOnce) return;
  if (auto* game = GameController::Static.get()) game->isGameEnded = true;
  justOnce = true;
  runEndedAt_ = static_cast<float>(Time::time());
  stopTheWorld();
  if (auto* player = PlayerController::Static.get()) player->speed = 0.0f;
  stopCameraFollow();
  isGamedEnded = true;
  DisableIngameUI();
  // What DisableIngameUI leaves (kills, lives) would show behind the card: the HUD goes whole.
  setActive(Hud, false);
  EnableFinalScoreUI();
  if (FinalScoreCard)
    Tween::moveTo(*FinalScoreCard, glm::vec3(0.0f),
                  {.duration = kCardArrival,
                   .delay = kCardArrivalDelay,
                   .easing = Ease::easeOutExpo,
                   .space = Space::Self});
  PlayerController::currentState = PlayerStates::dead;
  // The player sees the fall and the card's count first: the ad waits until the card is at rest,
  // or until the player leaves it.
  invoke("showRunEndAd", cardSettlesAfter() + kResultAtRestSeconds);
}

float InGameUIController::cardSettlesAfter() {
  float settled = kCardArrival + kCardArrivalDelay;
  settled = std::max(settled, kCounterDelay + kCounterSeconds);
  settled = std::max(settled, kBestTextDelay + kBestTextSeconds);
  for (const CardSlide& slide : cardSlides())
    settled = std::max(settled, slide.delay + kCardSlideSeconds);
  return settled;
}

void InGameUIController::showRunEndAd() {
  if (!justOnce || runEndAdAsked_) return;
  runEndAdAsked_ = true;
  if (auto* ads = AdMob::o.get()) ads->show_Interstitial();
}

void InGameUIController::stopTheWorld() {
  World& world = Engine::current().world();
  if (GameObject* background = world.find(names::kWorldBackground))
    if (auto* scrolling = background->getComponent<UVScrolling>()) scrolling->setEnabled(false);
  if (GameObject* music = world.find(names::kBgSound))
    if (auto* source = music->getComponent<AudioSource>()) source->setEnabled(false);
}

void InGameUIController::stopCameraFollow() {
  if (GameObject* camera = Engine::current().world().find(names::kMainCamera))
    if (auto* follow = camera->getComponent<Camerafollow>()) follow->setEnabled(false);
}

void InGameUIController::DisableIngameUI() {
  setActive(ingameCoinText, false);
  setActive(ingameDistanceText, false);
  setActive(pauseButton, false);
  setActive(leftAnchor, false);
  setActive(rightAnchor, false);
  setActive(PowerupTimer, false);
  setActive(ShieldPower, false);
}

void InGameUIController::EnableFinalScoreUI() {
  setActive(finalScoreBoard, true);
  fianlCoinsCaliculations();
}

void InGameUIController::fianlCoinsCaliculations() {
  rollUpCounter(static_cast<float>(CollectedCoins), "showCoinScore");
  rollUpCounter(static_cast<float>(killCount), "showKillsScore");
  rollUpCounter(finalDistance, "showFinalDistance");

  // Compared as reals; what is stored is the distance rounded to whole units.
  int best = PlayerPrefs::GetInt(progress::kBestDistance, progress::kAbsent);
  if (finalDistance > static_cast<float>(best)) setActive(NewBestDistance, true);
  bankRun(CollectedCoins, finalDistance);
  setText(BestDistanceText,
          "   " + intText(PlayerPrefs::GetInt(progress::kBestDistance, progress::kAbsent)));
  if (BestDistanceText)
    Tween::moveTo(BestDistanceText->gameObject(), originalBestDistancePosition,
                  {.duration = kBestTextSeconds,
                   .delay = kBestTextDelay,
                   .easing = Ease::easeInOutExpo,
                   .space = Space::Self});

  for (const CardSlide& slide : cardSlides())
    if (*slide.piece)
      Tween::moveTo(**slide.piece, slide.to,
                    {.duration = kCardSlideSeconds,
                     .delay = slide.delay,
                     .easing = Ease::easeOutExpo,
                     .space = Space::Self});
}

void InGameUIController::bankRun(int coins, float distance) {
  // The wallet takes the run's coins now, not when the counter finishes rolling: leaving the card
  // early loses nothing. The best and the coins go in as one transaction, so a kill never keeps
  // one without the other and coins another running copy banked meanwhile stay; a huge wallet
  // stops at the largest value instead of wrapping. The change holds copies only: the store runs
  // it again, against what the file holds, when it cannot be written now.
  PlayerPrefs::Update([coins, distance](PrefsEdit& prefs) {
    if (distance > static_cast<float>(prefs.getInt(progress::kBestDistance, progress::kAbsent)))
      prefs.setInt(progress::kBestDistance, roundToInt(distance));
    int wallet = prefs.getInt(progress::kTotalCoins, progress::kAbsent);
    prefs.setInt(progress::kTotalCoins, progress::saturatingAdd(wallet, coins));
    return true;
  });
}

std::array<InGameUIController::CardSlide, 6> InGameUIController::cardSlides() {
  return {{
      {&GameOverBg, {0.0f, 2.7f, -13.0f}, 0.3f},
      {&GameOver, {0.0f, 2.8f, -18.0f}, 0.5f},
      {&CoinsObj, {-0.21f, 0.5f, -16.0f}, 0.9f},
      {&KillsObj, {-1.7f, -0.69f, -16.0f}, 0.9f},
      {&DistanceObj, {-2.44f, -1.83f, -16.0f}, 1.2f},
      {&BestdistanceObj, {-3.55f, -3.09f, -18.0f}, 1.8f},
  }};
}

void InGameUIController::rollUpCounter(float to, std::string_view operation) {
  Tween::valueTo(gameObject(), 0.0f, to,
                 {.duration = kCounterSeconds,
                  .delay = kCounterDelay,
                  .easing = Ease::easeOutExpo,
                  .onUpdate = operation});
}

void InGameUIController::showCoinScore(float value) {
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
  BackBounce::screenChanged();
  // Leaving the score card this way is leaving it too: the finished run's ad comes now.
  showRunEndAd();
  loadScene(std::string(kMenuScene));
}

void InGameUIController::lateLoadLevel() { reloadScene(); }

void InGameUIController::LoadLevel() { loadScene(std::string(kMenuScene)); }

}  // namespace qm
