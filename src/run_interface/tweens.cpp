#include "run_interface/tweens.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

namespace qm {

namespace {

constexpr float kSeconds = 1.0f;
constexpr float kSideways = 20.0f;
constexpr float kUpDown = 40.0f;

}  // namespace

void tweens::describe(ClassBuilder<tweens>& c) {
  c.field("buttonTween", &tweens::buttonTween);
  c.field("startPos", &tweens::startPos);
  c.field("delayTime", &tweens::delayTime);
}

void tweens::onEnable() {
  startPos = transform().localPosition();
  switch (buttonTween) {
    case Tweenbuttons::inGameEndScroller:
      running_ = Tween::moveTo(gameObject(), glm::vec3(0.0f),
                               {.duration = kSeconds,
                                .delay = delayTime,
                                .easing = Ease::easeInOutBack,
                                .space = Space::Self});
      break;
    case Tweenbuttons::slideToLeftSide:
      slideBackFrom({-kSideways, 0.0f, 0.0f});
      break;
    case Tweenbuttons::slideToRightSide:
      slideBackFrom({kSideways, 0.0f, 0.0f});
      break;
    case Tweenbuttons::bringToTop:
      slideBackFrom({0.0f, kUpDown, 0.0f});
      break;
    case Tweenbuttons::bringToDown:
      slideBackFrom({0.0f, -kUpDown, 0.0f});
      break;
  }
  // Any other number in the scene leaves the element where it is.
}

void tweens::slideBackFrom(glm::vec3 offset) {
  transform().translate(offset, Space::Self);
  // The tween takes its start when the delay is over, so the element waits where it jumped to.
  running_ = Tween::moveTo(gameObject(), startPos,
                           {.duration = kSeconds,
                            .delay = delayTime,
                            .easing = Ease::easeInOutBack,
                            .space = Space::Self});
}

void tweens::onDisable() {
  // Stopped here rather than left to the tween system: an element shown again in the same frame
  // would otherwise still be pulled by the old tween while the new one waits out its delay.
  Tween::stop(running_);
  running_ = {};
  transform().setLocalPosition(startPos);
}

void TweenTest::start() {
  Time::setTimeScale(0.0f);
  Tween::moveTo(gameObject(), {2.0f, 0.0f, 0.0f}, {.realTime = true});
}

}  // namespace qm
