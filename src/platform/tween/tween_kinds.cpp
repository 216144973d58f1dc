/*
 * Turns a tween's progress into writes on its object. beginTween must run first to capture the
 * start state, then applyTween is called with the progress of the pass, and restartPass moves the
 * base on between looping passes. Absolute kinds interpolate between two stored ends and overwrite
 * the property, whereas relative kinds store a base, the last offset and the last written value so
 * that motion from elsewhere survives. inheritRest hands a running punch's or shake's undisturbed
 * base to its successor.
 */
#include "platform/tween/tween_kinds.h"

#include <cmath>

#include "platform/core/transform.h"

namespace qm {

namespace {

// The ends are written exactly, so a finished tween sits precisely on its target (or, ping-pong,
// back on its start), whatever rounding the curve has on the way.
template <class V>
V mixExact(V a, V b, float w) {
  if (w == 0.0f) return a;
  if (w == 1.0f) return b;
  return a + (b - a) * w;
}

// Gives an equivalent turn in (-180, 180]: -340 becomes 20, and exactly -180 becomes 180, so a
// half turn goes the positive way.
float shortestTurn(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

glm::vec3 eulerIn(const Transform& t, Space space) {
  return space == Space::World ? t.eulerAngles() : t.localEulerAngles();
}

void setEulerIn(Transform& t, Space space, glm::vec3 degrees) {
  if (space == Space::World)
    t.setEulerAngles(degrees);
  else
    t.setLocalEulerAngles(degrees);
}

// A world-space displacement as a change of local position (under the parent's rotation and
// scale as they are now).
glm::vec3 toLocalDelta(const Transform& t, glm::vec3 worldDelta) {
  // The zero w drops the parent's translation, as a displacement has no origin. Under an unrotated
  // parent of scale 2, a world delta of 4 becomes a local 2.
  const Transform* parent = t.parent();
  return parent ? glm::vec3(parent->worldToLocal() * glm::vec4(worldDelta, 0.0f)) : worldDelta;
}

// Relative kinds first fold any change made by someone else since their last write into their
// base, then write base + offset.
void offsetPosition(TweenRecord& r, Transform& t, glm::vec3 offset) {
  // With base 10 and offset 2 the last write was 12; if other code has since moved the object to
  // 15, the base becomes 13 and the next offset is added to that.
  if (t.localPosition() != r.written) r.base = t.localPosition() - r.lastOffset;
  // The rotation is read at every step, so an offset in the object's own space follows the object
  // as it turns, unlike moveBy, whose direction is fixed at the start.
  glm::vec3 worldDelta = r.space == Space::Self ? t.rotation() * offset : offset;
  glm::vec3 delta = toLocalDelta(t, worldDelta);
  t.setLocalPosition(r.base + delta);
  r.lastOffset = delta;
  // Read back instead of reusing the computed sum, because the next step compares for exact
  // equality and a rounding difference would look like an outside change.
  r.written = t.localPosition();
}

void offsetScale(TweenRecord& r, Transform& t, glm::vec3 offset) {
  if (t.localScale() != r.written) r.base = t.localScale() - r.lastOffset;
  t.setLocalScale(r.base + offset);
  r.lastOffset = offset;
  r.written = t.localScale();
}

// A turn about the object's own axes multiplies on the right; about the world axes it is
// conjugated into the parent's frame and multiplies on the left.
void offsetRotation(TweenRecord& r, Transform& t, glm::vec3 degrees) {
  bool own = r.space == Space::Self;
  // The last turn is taken off on the side it was multiplied on: the right for own axes, the left
  // for world axes. The wrong side would shift the base whenever the two rotations don't commute.
  if (t.localRotation() != r.writtenRotation)
    r.baseRotation = own ? t.localRotation() * glm::inverse(r.lastTurn)
                         : glm::inverse(r.lastTurn) * t.localRotation();
  glm::quat turn = Transform::eulerToQuat(degrees);
  if (!own && t.parent()) {
    glm::quat parent = t.parent()->rotation();
    // World rotation is parent * local, so parent * (inverse(parent) * turn * parent) * base
    // equals turn * parent * base, which is the wanted turn about world axes.
    turn = glm::inverse(parent) * turn * parent;
  }
  t.setLocalRotation(own ? r.baseRotation * turn : turn * r.baseRotation);
  r.lastTurn = turn;
  r.writtenRotation = t.localRotation();
}

glm::vec3 shakeOffset(glm::vec3 amount, float p, ShakeNoise& noise) {
  // Returning zero at the end lands the object on its base and draws no noise. Before that, each
  // step draws three numbers in x, y, z order, and the reach shrinks with progress: amount 2 at p
  // = 0.75 stays within 0.5 either way.
  if (p >= 1.0f) return glm::vec3(0.0f);
  float fade = 1.0f - p;
  return {amount.x * fade * noise.next(), amount.y * fade * noise.next(),
          amount.z * fade * noise.next()};
}

}  // namespace

bool isRelativeKind(TweenKind kind) {
  switch (kind) {
    case TweenKind::moveAdd:
    case TweenKind::scaleAdd:
    case TweenKind::rotateAdd:
      return true;
    default:
      // A new punch or shake kind has to be listed only in isPunchOrShake to count as relative
      // too.
      return isPunchOrShake(kind);
  }
}

bool isPunchOrShake(TweenKind kind) {
  switch (kind) {
    case TweenKind::punchPosition:
    case TweenKind::punchScale:
    case TweenKind::punchRotation:
    case TweenKind::shakePosition:
    case TweenKind::shakeRotation:
      return true;
    default:
      return false;
  }
}

float ShakeNoise::next() {
  // splitmix64: small, fast and good enough for jitter.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to just
  // under 2, so the result can be -1 but stays below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

void beginTween(TweenRecord& r, GameObject& object) {
  Transform& t = object.transform();
  glm::vec3 amount(r.amount);
  switch (r.kind) {
    case TweenKind::moveTo:
      r.from = glm::vec4(r.space == Space::World ? t.position() : t.localPosition(), 0.0f);
      r.to = glm::vec4(amount, 0.0f);
      break;
    case TweenKind::moveBy:
      // Both ends are world positions even with space Self, where only the offset is rotated;
      // applyTween accordingly writes this kind with setPosition.
      r.from = glm::vec4(t.position(), 0.0f);
      r.to = r.from + glm::vec4(r.space == Space::Self ? t.rotation() * amount : amount, 0.0f);
      break;
    case TweenKind::scaleTo:
      r.from = glm::vec4(t.localScale(), 0.0f);
      r.to = glm::vec4(amount, 0.0f);
      break;
    case TweenKind::scaleBy:
      r.from = glm::vec4(t.localScale(), 0.0f);
      r.to = glm::vec4(t.localScale() * amount, 0.0f);
      break;
    case TweenKind::rotateTo: {
      glm::vec3 from = eulerIn(t, r.space);
      // The end may leave the usual angle range on purpose: from 350 towards 10 the turn is 20 and
      // the end is 370, so plain interpolation takes the short way.
      glm::vec3 turn(shortestTurn(amount.x - from.x), shortestTurn(amount.y - from.y),
                     shortestTurn(amount.z - from.z));
      r.from = glm::vec4(from, 0.0f);
      r.to = glm::vec4(from + turn, 0.0f);
      break;
    }
    case TweenKind::rotateBy:
      r.from = glm::vec4(eulerIn(t, r.space), 0.0f);
      // The amount isn't wrapped, so 720 gives two full turns.
      r.to = r.from + glm::vec4(amount, 0.0f);
      break;
    case TweenKind::moveAdd:
    case TweenKind::punchPosition:
    case TweenKind::shakePosition:
      // Marking the present value as already written, with a zero offset, keeps the first step
      // from seeing a false outside change.
      r.base = r.written = t.localPosition();
      r.lastOffset = glm::vec3(0.0f);
      break;
    case TweenKind::scaleAdd:
    case TweenKind::punchScale:
      r.base = r.written = t.localScale();
      r.lastOffset = glm::vec3(0.0f);
      break;
    case TweenKind::rotateAdd:
    case TweenKind::punchRotation:
    case TweenKind::shakeRotation:
      r.baseRotation = r.writtenRotation = t.localRotation();
      r.lastTurn = glm::quat(1, 0, 0, 0);
      break;
    case TweenKind::color:
      beginColor(r, object);
      break;
    case TweenKind::value:
      r.from = glm::vec4(r.amount.x);
      r.to = glm::vec4(r.amount.y);
      break;
  }
}

// Records the older tween's displacement as the newer one's last offset, so the next write
// replaces it instead of adding to it. With rest 0 and the object knocked to 3, base is 0 and
// lastOffset 3; a first new offset of 1 then writes 1, not 4.
void inheritRest(TweenRecord& newer, const TweenRecord& older, GameObject& object) {
  const Transform& t = object.transform();
  switch (newer.kind) {
    case TweenKind::punchPosition:
    case TweenKind::shakePosition:
    case TweenKind::punchScale: {
      glm::vec3 now = newer.kind == TweenKind::punchScale ? t.localScale() : t.localPosition();
      newer.base = now == older.written ? older.base : now - older.lastOffset;
      newer.lastOffset = now - newer.base;
      newer.written = now;
      break;
    }
    case TweenKind::punchRotation:
    case TweenKind::shakeRotation: {
      // Both turn in their own space; the rest is the rotation with the older turn taken off.
      glm::quat now = t.localRotation();
      bool own = older.space == Space::Self;
      glm::quat rest = now == older.writtenRotation ? older.baseRotation
                       : own                        ? now * glm::inverse(older.lastTurn)
                                                    : glm::inverse(older.lastTurn) * now;
      newer.baseRotation = rest;
      // The two tweens may use different spaces, so the turn is worked out again for the side on
      // which the newer one multiplies; copying older.lastTurn could be wrong.
      newer.lastTurn =
          newer.space == Space::Self ? glm::inverse(rest) * now : now * glm::inverse(rest);
      newer.writtenRotation = now;
      break;
    }
    default:
      break;
  }
}

// Takes raw progress, and each case applies its own curve: punches ignore r.ease, and shakes use
// the linear fade in shakeOffset. A value tween writes nothing to the object and only leaves its
// number in currentValue.
void applyTween(TweenRecord& r, GameObject& object, float p, ShakeNoise& noise) {
  Transform& t = object.transform();
  glm::vec3 amount(r.amount);
  switch (r.kind) {
    case TweenKind::moveTo: {
      glm::vec3 v(mixExact(r.from, r.to, easeValue(r.ease, p)));
      if (r.space == Space::World)
        t.setPosition(v);
      else
        t.setLocalPosition(v);
      break;
    }
    case TweenKind::moveBy:
      t.setPosition(glm::vec3(mixExact(r.from, r.to, easeValue(r.ease, p))));
      break;
    case TweenKind::scaleTo:
    case TweenKind::scaleBy:
      t.setLocalScale(glm::vec3(mixExact(r.from, r.to, easeValue(r.ease, p))));
      break;
    case TweenKind::rotateTo:
    case TweenKind::rotateBy:
      setEulerIn(t, r.space, glm::vec3(mixExact(r.from, r.to, easeValue(r.ease, p))));
      break;
    case TweenKind::moveAdd:
      offsetPosition(r, t, amount * easeValue(r.ease, p));
      break;
    case TweenKind::scaleAdd:
      offsetScale(r, t, amount * easeValue(r.ease, p));
      break;
    case TweenKind::rotateAdd:
      offsetRotation(r, t, amount * easeValue(r.ease, p));
      break;
    case TweenKind::punchPosition:
      offsetPosition(r, t, amount * easeValue(Ease::punch, p));
      break;
    case TweenKind::punchScale:
      offsetScale(r, t, amount * easeValue(Ease::punch, p));
      break;
    case TweenKind::punchRotation:
      offsetRotation(r, t, amount * easeValue(Ease::punch, p));
      break;
    case TweenKind::shakePosition:
      offsetPosition(r, t, shakeOffset(amount, p, noise));
      break;
    case TweenKind::shakeRotation:
      offsetRotation(r, t, shakeOffset(amount, p, noise));
      break;
    case TweenKind::color:
      applyColor(r, object, easeValue(r.ease, p));
      break;
    case TweenKind::value:
      r.currentValue = mixExact(r.from.x, r.to.x, easeValue(r.ease, p));
      break;
  }
}

void restartPass(TweenRecord& r) {
  if (!isRelativeKind(r.kind)) return;
  // Adding 5 from 0 ends the pass at 5, which becomes the base, so the next pass ends at 10.
  // Absolute kinds return early and replay the same ends. Using written, not the live value, still
  // lets the next step notice an outside change.
  r.base = r.written;
  r.lastOffset = glm::vec3(0.0f);
  r.baseRotation = r.writtenRotation;
  r.lastTurn = glm::quat(1, 0, 0, 0);
}

}  // namespace qm
