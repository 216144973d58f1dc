#include "run/playerdead.h"

#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "run/fall_out_of_view.h"

namespace qm {
namespace {

constexpr glm::vec3 kStumble{1.0f, -2.0f, 0.0f};
constexpr glm::vec3 kFall{0.0f, -2.0f, 0.0f};
constexpr float kMoveTime = 0.2f;
constexpr glm::vec3 kDrop{0.0f, -6.0f, 0.0f};
constexpr float kDropTime = 0.3f;

}  // namespace

void Playerdead::describe(ClassBuilder<Playerdead>& c) {
  c.field("Speed", &Playerdead::Speed);
  c.op("playerFalling", &Playerdead::playerFalling);
  c.op("fallOutOfView", &Playerdead::fallOutOfView);
}

void Playerdead::start() {
  GameObject& player = gameObject();
  Tween::moveTo(
      player, player.transform().position() + kStumble,
      {.duration = kMoveTime, .easing = Ease::easeOutExpo, .onComplete = "playerFalling"});
}

void Playerdead::playerFalling() {
  logLine("Playerfalling method calling here ");
  GameObject& player = gameObject();
  Tween::moveTo(
      player, player.transform().position() + kFall,
      {.duration = kMoveTime, .easing = Ease::easeOutExpo, .onComplete = "fallOutOfView"});
}

void Playerdead::fallOutOfView() {
  // The two short moves drop the player 4 units, which does not take it off every screen; the
  // run's end card should not sit over a runner hanging in mid-air.
  if (!stepFallWhileInView(
          gameObject(), drops_, kMaxDrops, kDrop,
          {.duration = kDropTime, .easing = Ease::easeInQuad, .onComplete = "fallOutOfView"}))
    finished_ = true;
}

}  // namespace qm
