#include "run/auto_player.h"

#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/ray_lane.h"
#include "run/bullet_controller.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run_interface/in_game_ui_controller.h"
#include "shared/object_names.h"

namespace qm {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();
// The runner's capsule, as the run scene builds it.
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.6f;
// A ray that meets something it looks past starts again just inside it (a ray that starts inside
// a collider does not meet that one); this many meetings per ray at most.
constexpr int kMaxMeetings = 6;
constexpr float kStepInside = 1e-3f;
// How far under the feet ground still counts: on the ground, a drop deeper than a step is taken
// with a jump as a gap is; in the air, any ground above the fall catcher is somewhere to land.
constexpr float kShallow = 1.55f;
constexpr float kDeep = 8.0f;
// Over a gap the second jump waits until the runner is back down to this height over the ground
// it jumped from.
constexpr float kLateJumpHeight = 0.8f;
// The score card's button that starts the next run.
constexpr std::string_view kTryAgain = "TryAgainBtn";

// A press of the primary button has to be in the frame's input before the behaviours run, so the
// bot's thumb is a subsystem: a press asked for in one frame goes down at the start of the next
// and comes up at the start of the one after.
class BotThumb final : public Subsystem {
 public:
  explicit BotThumb(Input& input) : input_(input) {}
  void press(glm::vec2 at) { wanted_ = at; }
  void beforeFrame(Runtime&) override {
    if (down_) input_.mouseUp(*down_);
    down_.reset();
    if (wanted_) input_.mouseDown(*wanted_);
    down_ = wanted_;
    wanted_.reset();
  }

 private:
  Input& input_;  // the engine's
  std::optional<glm::vec2> wanted_, down_;
};

enum class Seen { Ground, Catcher, Enemy, Zapper, Pickup, Other };

// By class, which a bullet's is exactly (BulletController is final): a dynamic_cast of every
// component of everything a ray meets compares type names with strcmp.
bool isBullet(const GameObject& object) {
  const ClassInfo* bullet = &BulletController::staticClassInfo();
  for (const auto& component : object.components())
    if (&component->classInfo() == bullet) return true;
  return false;
}

Seen kindOf(const Collider& collider) {
  // The runner's own bullets are solid so that they hit enemies and platforms, but they are
  // neither ground to land on nor a wall to jump, and they must not hide what lies behind them.
  if (isBullet(collider.gameObject())) return Seen::Other;
  const std::string& name = collider.gameObject().name();
  if (names::nameHas(name, names::kEnemy)) return Seen::Enemy;
  if (names::nameHas(name, names::kZapper)) return Seen::Zapper;
  if (names::nameHas(name, names::kCoin) || names::nameHas(name, names::kGun2) ||
      names::nameHas(name, names::kGun3) || names::nameHas(name, names::kGun4) ||
      names::nameHas(name, names::kGun5) || names::nameHas(name, names::kShieldPickUp) ||
      names::nameHas(name, names::kMagnetPickUp))
    return Seen::Pickup;
  if (collider.isTrigger()) return Seen::Other;
  if (names::nameHas(name, names::kGameOverCollider)) return Seen::Catcher;
  return Seen::Ground;
}

bool partOf(const GameObject& object, const Transform& root) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t == &root) return true;
  return false;
}

// Follows a ray past what it is not looking for; calls `met(kind, distance)` for each thing it
// meets (the runner's own colliders aside) until that returns true or the ray is spent. The
// casts after the first start just inside what was met, on the same line: `lane` gathers once
// what lies along it (out of `wider` where that holds the ray's whole way already), which costs
// less than a walk of the collision tree even for a ray cast only once.
template <class Met>
void follow(RayLane& lane, const RayLane* wider, const Transform& self, glm::vec3 origin,
            glm::vec3 direction, float reach, Met&& met) {
  if (wider)
    lane.gather(*wider, origin, direction, reach);
  else
    lane.gather(origin, direction, reach);
  float travelled = 0.0f;
  for (int i = 0; i < kMaxMeetings && travelled < reach; ++i) {
    RaycastHit hit;
    if (!lane.raycast(origin, direction, reach - travelled, hit)) return;
    travelled += hit.distance;
    if (!partOf(hit.collider->gameObject(), self) && met(kindOf(*hit.collider), travelled)) return;
    origin = hit.point + direction * kStepInside;
    travelled += kStepInside;
  }
}

}  // namespace

// The nearest thing of each kind the forward rays met, as distances ahead of the runner's middle.
struct AutoPlayer::Sight {
  float enemyLow = kNone;    // an enemy at body height, in the line of fire
  float enemyHigh = kNone;   // an enemy over the head, where a jump would meet it
  float zapperLow = kNone;   // a zapper to jump over
  float zapperHigh = kNone;  // a zapper over the head: stay low
  float pickupHigh = kNone;  // a pickup out of reach without a jump
};

void AutoPlayer::describe(ClassBuilder<AutoPlayer>& c) {
  c.field("sightRange", &AutoPlayer::sightRange);
  c.field("shotInterval", &AutoPlayer::shotInterval);
  c.field("startDelay", &AutoPlayer::startDelay);
  c.field("retryDelay", &AutoPlayer::retryDelay);
}

void AutoPlayer::start() {
  Engine& engine = Engine::current();
  if (!engine.subsystem<BotThumb>()) engine.addSubsystem<BotThumb>(engine.input());
}

PlayerController* AutoPlayer::player() const { return PlayerController::Static.get(); }

void AutoPlayer::update() {
  PlayerController* runner = player();
  if (!runner || !InGameUIController::Static.get()) return;
  if (!body_) body_ = runner->gameObject().getComponent<CharacterController>();
  if (PlayerController::currentState == PlayerStates::idle) {
    waitAndStart();
    return;
  }
  idleSince_ = -1.0;
  if (PlayerController::currentState == PlayerStates::dead) {
    tryAgain();
    return;
  }
  endedSince_ = -1.0;
  if (PlayerController::currentState != PlayerStates::running) return;
  GameController* game = GameController::Static.get();
  if (game && game->stopGameplay) return;
  play(*runner);
}

void AutoPlayer::waitAndStart() {
  // Standing at the entrance: tap once the runner has settled, and again now and then should
  // a tap go unseen.
  double now = Time::time();
  if (idleSince_ < 0.0) idleSince_ = now;
  if (now - idleSince_ < startDelay) return;
  idleSince_ = now;
  glm::ivec2 screen = Engine::current().screenSize();
  // High in the middle of the screen, where the interface keeps no button.
  Engine::current().subsystem<BotThumb>()->press({screen.x * 0.5f, screen.y * 0.8f});
  ++pressesMade_;
}

void AutoPlayer::tryAgain() {
  // The run is over: once the score card has had its moment, tap its try-again button, as a
  // player who keeps playing does, so that a long autoplayed session is run after run.
  double now = Time::unscaledTime();
  if (endedSince_ < 0.0) endedSince_ = now;
  if (now - endedSince_ < retryDelay) return;
  Engine& engine = Engine::current();
  GameObject* button = engine.world().find(kTryAgain);
  if (!button) return;
  std::optional<glm::vec2> at = engine.screenPointOf(*button);
  if (!at) return;
  endedSince_ = now;
  engine.subsystem<BotThumb>()->press(*at);
  ++pressesMade_;
}

void AutoPlayer::play(PlayerController& runner) {
  InGameUIController& hud = *InGameUIController::Static.get();
  glm::vec3 feet = runner.gameObject().transform().position();
  Sight seen;
  look(feet, seen);

  if (!hud.isJumpButtonPressed && wantsJump(feet, runner.currentJumpCount(), seen)) {
    hud.isJumpButtonPressed = true;
    ++jumpsAsked_;
  }
  lastY_ = feet.y;
  if (body_ && body_->isGrounded()) groundY_ = feet.y;

  double now = Time::time();
  if (seen.enemyLow <= sightRange && !hud.isAttackButtonPressed &&
      now - lastShot_ >= shotInterval) {
    hud.isAttackButtonPressed = true;
    lastShot_ = now;
    ++shotsAsked_;
  }
}

bool AutoPlayer::wantsJump(glm::vec3 feet, int jumpCount, const Sight& seen) const {
  bool grounded = body_ ? body_->isGrounded() : feet.y == lastY_;
  if (grounded && jumpCount == 1) {
    // The course first: the ground ends (or drops far) or a step comes up just ahead.
    if (gapAhead(feet, 1.0f, kShallow) || wallAhead(feet, 1.8f)) return true;
    // A low zapper is cleared by a jump whose top comes over it.
    if (seen.zapperLow >= 1.2f && seen.zapperLow <= 2.6f) return true;
    // A walker this close is landed on: the jump's top meets it from above, and a second jump
    // in the air (below) finishes what the first left short.
    if (seen.enemyLow >= 0.3f && seen.enemyLow <= 2.8f) return true;
    // A jump for a pickup only where it cannot meet anything: no hanging zapper, no flyer
    // overhead and no walker to land in front of.
    if (seen.zapperHigh < 4.0f || seen.enemyHigh < 7.0f || seen.enemyLow < 7.0f) return false;
    return seen.pickupHigh >= 1.4f && seen.pickupHigh <= 2.8f;
  }
  // In the air, the second jump: once falling towards a wall, a walker or a zapper, or, over a
  // gap, as late
  // as it still carries over, back down near the height it left from. Late, it reaches further
  // and rises less into whatever flies over the gap.
  bool falling = feet.y < lastY_ - 1e-4f;
  if (!falling || jumpCount > 2) return false;
  if (wallAhead(feet, 1.5f)) return true;
  if (feet.y < groundY_ + kLateJumpHeight && gapAhead(feet, 0.1f, kDeep)) return true;
  // A walker or zapper met on the way down costs a life, a gap the run: the last jump goes on
  // the threat only where there is ground to come down on after it.
  bool threat = seen.enemyLow < 2.5f || seen.zapperLow < 3.0f;
  if (!threat) return false;
  for (float ahead : {1.5f, 3.5f, 5.5f})
    if (gapAhead(feet, ahead, kDeep)) return false;
  return true;
}

void AutoPlayer::look(glm::vec3 feet, Sight& seen) const {
  const Transform& self = player()->gameObject().transform();
  struct Band {
    float height;  // over the feet
    bool low;      // at body height (the line of fire); otherwise over the head
  };
  static constexpr Band kBands[] = {{0.4f, true}, {1.2f, true}, {2.2f, false}, {3.0f, false}};
  // The four rays lie side by side: what they may meet is gathered once for all of them.
  glm::vec2 from(feet);
  fan_.gather(from + glm::vec2(0.0f, kBands[0].height),
              from + glm::vec2(sightRange, kBands[std::size(kBands) - 1].height));
  for (const Band& band : kBands) {
    follow(lane_, &fan_, self, feet + glm::vec3(0, band.height, 0), {1, 0, 0}, sightRange,
           [&](Seen kind, float distance) {
             switch (kind) {
               case Seen::Ground:
                 return true;  // a wall: nothing behind it matters yet
               case Seen::Enemy:
                 (band.low ? seen.enemyLow : seen.enemyHigh) =
                     std::min(band.low ? seen.enemyLow : seen.enemyHigh, distance);
                 break;
               case Seen::Zapper:
                 (band.low ? seen.zapperLow : seen.zapperHigh) =
                     std::min(band.low ? seen.zapperLow : seen.zapperHigh, distance);
                 break;
               case Seen::Pickup:
                 if (!band.low) seen.pickupHigh = std::min(seen.pickupHigh, distance);
                 break;
               case Seen::Catcher:
               case Seen::Other:
                 break;
             }
             return false;
           });
  }
}

bool AutoPlayer::gapAhead(glm::vec3 feet, float ahead, float depth) const {
  // No ground under the feet within `depth`, `ahead` units in front of the capsule.
  const Transform& self = player()->gameObject().transform();
  bool ground = false;
  follow(lane_, nullptr, self, feet + glm::vec3(ahead + kRadius, 0.05f, 0), {0, -1, 0}, depth,
         [&](Seen kind, float) {
           ground = kind == Seen::Ground;
           return ground;
         });
  return !ground;
}

bool AutoPlayer::wallAhead(glm::vec3 feet, float ahead) const {
  // A face over the feet and under the head, within `ahead` units in front of the capsule.
  const Transform& self = player()->gameObject().transform();
  constexpr float kHeights[] = {0.1f, 0.8f, kHeight - 0.1f};
  // Side by side, like the forward rays: gathered once for the three.
  glm::vec2 from(feet);
  fan_.gather(from + glm::vec2(0.0f, kHeights[0]),
              from + glm::vec2(kRadius + ahead, kHeights[std::size(kHeights) - 1]));
  for (float height : kHeights) {
    bool wall = false;
    follow(lane_, &fan_, self, feet + glm::vec3(0, height, 0), {1, 0, 0}, kRadius + ahead,
           [&](Seen kind, float) {
             wall = kind == Seen::Ground;
             return wall;
           });
    if (wall) return true;
  }
  return false;
}

}  // namespace qm
