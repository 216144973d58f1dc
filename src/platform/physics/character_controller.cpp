#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/behaviour_events.h"
#include "platform/physics/controller_collider_hit.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_queries.h"

namespace qm {

namespace {

constexpr float kMinMove = 1e-6f;
// Box2D's shape cast settles up to 0.0025 beyond its target and its polygon radius is 0.01;
// a skin thinner than this would leave the two at odds.
constexpr float kMinSkin = 0.005f;
constexpr float kMinRadius = 0.01f;
// A surface closer than skin + kNear counts as touching: it stops the controller only if the
// motion heads into it. Wider than the cast's settling band, so a controller left by a cast is
// always found touching in the next move.
constexpr float kNear = 0.005f;
// How close to the skin the search for the moment of touching must come.
constexpr float kSettle = 1e-4f;
// Motion at least this much into a surface is blocked by it; less is moving along it.
constexpr float kInto = 1e-5f;
// Surfaces whose normal rises less than this are walls, not floors or ceilings.
constexpr float kSideNormal = 0.05f;

CollisionFlags sideOf(glm::vec2 normal) {
  if (normal.y > kSideNormal) return CollisionFlags::Below;
  if (normal.y < -kSideNormal) return CollisionFlags::Above;
  return CollisionFlags::Sides;
}

}  // namespace

struct CharacterController::Block {
  Collider* collider = nullptr;
  float distance = 0.0f;  // along the direction, until the skin touches it
  shapes::Separation contact;
};

void CharacterController::describe(ClassBuilder<CharacterController>& c) {
  c.field("center", &CharacterController::center_);
  c.field("radius", &CharacterController::radius_);
  c.field("height", &CharacterController::height_);
  c.field("skinWidth", &CharacterController::skinWidth);
  describeCollider(c);
}

void CharacterController::setCenter(glm::vec3 center) {
  if (center == center_) return;
  center_ = center;
  shapeEdited();
}

void CharacterController::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeEdited();
}

void CharacterController::setHeight(float height) {
  if (height == height_) return;
  height_ = height;
  shapeEdited();
}

void CharacterController::buildFootprint(Footprint& out) {
  const Transform& t = transform();
  glm::vec3 c = t.transformPoint(center_);
  glm::vec3 scale = glm::abs(t.lossyScale());
  float r = std::max(radius_ * std::max(scale.x, scale.z), kMinRadius);
  float halfCore = std::max(height_ * scale.y * 0.5f - r, 0.0f);
  out.origin = glm::vec2(c);
  out.count = 2;
  out.radius = r;
  out.points[0] = {0.0f, -halfCore};
  out.points[1] = {0.0f, halfCore};
  out.points[2] = out.points[3] = {0.0f, 0.0f};
  out.boundsMin = out.origin - glm::vec2(r, halfCore + r);
  out.boundsMax = out.origin + glm::vec2(r, halfCore + r);
  out.zMin = c.z - r;
  out.zMax = c.z + r;
}

CharacterController::Block CharacterController::findBlock(glm::vec2 offset, glm::vec2 direction,
                                                          float length, float skin) {
  const Footprint& body = footprint();
  glm::vec2 reach(skin + kNear);
  glm::vec2 from = body.boundsMin + offset, to = body.boundsMax + offset;
  glm::vec2 travel = direction * length;
  glm::vec2 lo = glm::min(from, from + travel) - reach;
  glm::vec2 hi = glm::max(to, to + travel) + reach;

  Block best;
  float bestInto = 0.0f;
  for (Collider* other : physicsWorld()->collidersTouching(lo, hi)) {
    if (other == this || other->isTrigger()) continue;
    const Footprint& outline = other->footprint();
    if (glm::any(glm::lessThan(outline.boundsMax, lo)) ||
        glm::any(glm::greaterThan(outline.boundsMin, hi)))
      continue;
    if (other->transform().isChildOf(transform())) continue;
    shapes::Separation at = shapes::separation(body, offset, other->footprint());
    float distance = 0.0f;
    if (at.gap - skin <= kNear) {
      // Touching: distance is convex along a straight move, so stepping to where the tangent
      // reaches the skin never overshoots; once the distance stops falling, it never touches.
      bool touches = false;
      for (int step = 0; step < 8; ++step) {
        float excess = at.gap - skin;
        float rate = glm::dot(direction, at.normal);
        if (rate > -kInto) break;
        if (excess <= kSettle) {
          touches = true;
          break;
        }
        distance += excess / -rate;
        if (distance > length) break;
        at = shapes::separation(body, offset + direction * distance, other->footprint());
        touches = step == 7;  // out of steps: stop here rather than risk passing through
      }
      if (!touches) continue;
    } else {
      // The gap can close by at most the distance travelled.
      if (at.gap - skin > length) continue;
      float fraction = 1.0f;
      if (!shapes::cast(body, offset, skin, travel, other->footprint(), fraction)) continue;
      distance = fraction * length;
      at = shapes::separation(body, offset + direction * distance, other->footprint());
    }
    float into = glm::dot(direction, at.normal);
    bool nearer = distance < best.distance - 1e-6f;
    bool asNear = std::abs(distance - best.distance) <= 1e-6f && into < bestInto;
    if (!best.collider || nearer || asNear) {
      best = Block{other, distance, at};
      bestInto = into;
    }
  }
  return best;
}

void CharacterController::remember(const Block& block, float moveLength, float z) {
  for (int i = 0; i < hitCount_; ++i)
    if (hits_[i].collider.get() == block.collider) return;
  if (hitCount_ == kMaxPasses) return;
  hits_[hitCount_++] = Hit{block.collider, glm::vec3(block.contact.pointOnB, z),
                           glm::vec3(block.contact.normal, 0.0f), moveLength};
}

CollisionFlags CharacterController::move(glm::vec3 motion) {
  if (!physicsWorld()) {
    logLine("CharacterController.move on \"" + gameObject().name() +
            "\", which is not active: it stays where it is");
    return CollisionFlags::None;
  }
  physicsWorld()->sync();
  Transform& t = transform();
  const glm::vec3 start = t.position();
  const float skin = std::max(skinWidth, kMinSkin);
  float motionLength = glm::length(motion);
  glm::vec3 moveDirection = motionLength > 0.0f ? motion / motionLength : glm::vec3(0.0f);

  CollisionFlags flags = CollisionFlags::None;
  hitCount_ = 0;
  glm::vec2 offset(0.0f), remaining(motion);
  glm::vec2 lastNormal(0.0f);
  float travelled = 0.0f;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    float length = glm::length(remaining);
    if (length < kMinMove) break;
    glm::vec2 direction = remaining / length;
    Block block = findBlock(offset, direction, length, skin);
    if (!block.collider) {
      offset += remaining;
      travelled += length;
      break;
    }
    offset += direction * block.distance;
    travelled += block.distance;
    glm::vec2 normal = block.contact.normal;
    flags |= sideOf(normal);
    remember(block, travelled, start.z);
    glm::vec2 rest = direction * (length - block.distance);
    rest -= normal * glm::dot(rest, normal);
    // In a crease the slide along one surface heads into the other: stop in the corner.
    if (pass > 0 && glm::dot(rest, lastNormal) < -kInto * glm::length(rest)) rest = {};
    lastNormal = normal;
    remaining = rest;
  }

  glm::vec3 displacement(offset, motion.z);
  t.setPosition(start + displacement);
  notePathMoved(start, t.position());
  flags_ = flags;
  grounded_ = hasFlag(flags, CollisionFlags::Below);
  float dt = Time::deltaTime();
  velocity_ = dt > 0.0f ? displacement / dt : glm::vec3(0.0f);
  reportHits(moveDirection);
  return flags;
}

void CharacterController::reportHits(glm::vec3 moveDirection) {
  // A handler may move this controller again; report from a copy.
  std::array<Hit, kMaxPasses> hits = hits_;
  int count = hitCount_;
  for (int i = 0; i < count; ++i) {
    Collider* collider = hits[i].collider.get();
    if (!collider) continue;
    ControllerColliderHit hit{*collider,     collider->gameObject(), hits[i].point, hits[i].normal,
                              moveDirection, hits[i].moveLength,     *this};
    detail::forEachStartedBehaviour(gameObject(),
                                    [&](Behaviour& b) { b.onControllerColliderHit(hit); });
  }
}

}  // namespace qm
