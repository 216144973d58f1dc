#include "run_interface/power_up_timer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "shared/number_text.h"
#include "shared/rounding.h"

namespace qm {

namespace {

constexpr float kSlideOutSeconds = 1.0f;
constexpr float kSlideInSeconds = 0.5f;
constexpr float kEndTurnSeconds = 0.3f;

}  // namespace

void PowerUpTimer::describe(ClassBuilder<PowerUpTimer>& c) {
  c.staticField("staticInst", &PowerUpTimer::staticInst);
  c.field("countDown", &PowerUpTimer::countDown).setRequired(true);
  c.field("scaler", &PowerUpTimer::scaler).setRequired(true);
  c.field("StartPosition", &PowerUpTimer::StartPosition);
  c.field("progress", &PowerUpTimer::progress);
  c.field("startColor", &PowerUpTimer::startColor);
  c.field("endColor", &PowerUpTimer::endColor);
  c.field("tittleText", &PowerUpTimer::tittleText);
  c.op("startCountDown", &PowerUpTimer::startCountDown);
  c.op("ChangeTextValue", &PowerUpTimer::ChangeTextValue);
  c.op("timerDone", &PowerUpTimer::timerDone);
  c.op("changeAlpha", &PowerUpTimer::changeAlpha);
  c.op("destroyTimer", &PowerUpTimer::destroyTimer);
}

void PowerUpTimer::onEnable() {
  // The in-view place is learnt once. The interface hides the display on pause and at the run's
  // end, so on a later activation it stands hidden (or half way): learning the place again
  // would slide every later countdown into the hiding place.
  if (!placeKnown_) {
    StartPosition = transform().localPosition();
    placeKnown_ = true;
  }
  if (counting_ && secondsLeft() > 0.0f) {
    // Hidden in the middle of a countdown (a pause): carry on with the time still left, as the
    // shield it shows does.
    runCountdown(secondsLeft());
    return;
  }
  if (counting_) {
    counting_ = false;
    ChangeTextValue(0.0f);
  }
  slideOut();
}

void PowerUpTimer::onDisable() {
  // The tween system drops tweens of inactive objects at its next step anyway; stopping the
  // countdown now keeps it from being picked up again if the display comes back first.
  Tween::stop(countTween_);
  countTween_ = {};
}

void PowerUpTimer::start() { staticInst = this; }

void PowerUpTimer::startCountDown(float timeLength) {
  float length = std::max(timeLength, 0.0f);
  counting_ = true;
  countdownEnds_ = Time::time() + length;
  if (!gameObject().activeInHierarchy()) {
    logLine("PowerUpTimer: countdown of " + floatText(timeLength) +
            " s asked for while the display is hidden; it shows once the display is back");
    return;
  }
  runCountdown(length);
}

void PowerUpTimer::runCountdown(float from) {
  // A duration of 0 snaps at the first tween step: the half turn of the last countdown is undone.
  if (GameObject* part = scaler.get()) Tween::rotateTo(*part, glm::vec3(0.0f), {.duration = 0.0f});
  // Local like the slide-out, so the display comes back to its place whatever its parent is.
  Tween::moveTo(gameObject(), StartPosition,
                {.duration = kSlideInSeconds, .easing = Ease::easeOutSine, .space = Space::Self});
  // Two countdowns on one text would fight over it and each slide the display out.
  Tween::stop(countTween_);
  countTween_ = Tween::valueTo(gameObject(), from, 0.0f,
                               {.duration = from,
                                .easing = Ease::linear,
                                .onUpdate = "ChangeTextValue",
                                .onComplete = "timerDone"});
}

void PowerUpTimer::ChangeTextValue(float countNumber) {
  int number = roundToInt(countNumber);
  if (number == shown_) return;
  TextMesh* text = countDown.get();
  if (!text) return;
  shown_ = number;
  text->setText(intText(number));
}

void PowerUpTimer::timerDone() {
  counting_ = false;
  countTween_ = {};
  if (GameObject* part = scaler.get())
    Tween::rotateTo(*part, {0.0f, 0.0f, 180.0f}, {.duration = kEndTurnSeconds});
  slideOut();
}

void PowerUpTimer::slideOut() {
  Tween::moveTo(
      gameObject(), kHiddenPlace,
      {.duration = kSlideOutSeconds, .easing = Ease::easeInOutBack, .space = Space::Self});
}

float PowerUpTimer::secondsLeft() const {
  if (!counting_) return 0.0f;
  return static_cast<float>(std::max(0.0, countdownEnds_ - Time::time()));
}

void PowerUpTimer::changeAlpha(float value) {
  if (Material* material = progress.get()) material->setFloat("_Cutoff", value);
}

void PowerUpTimer::destroyTimer() { destroy(gameObject()); }

}  // namespace qm
