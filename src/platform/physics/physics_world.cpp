#include "platform/physics/physics_world.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/physics/behaviour_events.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_queries.h"

namespace qm {

namespace {

// Rays longer than this are cut here: the tree needs a finite segment, and nothing in a scene
// lies farther away.
constexpr float kFarthestRay = 1e6f;
// The tree holds each outline in a box this much larger (and stretched ahead of its motion), so
// that spinning coins and flying bullets are not re-filed in every frame.
constexpr float kFatMargin = 0.25f;
constexpr float kMotionAhead = 2.0f;
// Outlines that only touch still count as overlapping; the bounds test must let them through.
constexpr float kTouchMargin = 1e-4f;
// A gathered box is this much larger, so that a ray cast from a point rounded a little off it
// still finds all it could meet among the gathered colliders.
constexpr float kNearMargin = 1e-2f;
// The slack of a ray's quick box test, for each world unit of the numbers in it: far above a
// float's rounding.
constexpr float kSegmentSlack = 1e-4f;

b2AABB toAabb(glm::vec2 min, glm::vec2 max) {
  b2AABB box;
  box.lowerBound.Set(min.x, min.y);
  box.upperBound.Set(max.x, max.y);
  return box;
}

bool boundsTouch(const Footprint& a, const Footprint& b) {
  return a.boundsMin.x <= b.boundsMax.x + kTouchMargin &&
         b.boundsMin.x <= a.boundsMax.x + kTouchMargin &&
         a.boundsMin.y <= b.boundsMax.y + kTouchMargin &&
         b.boundsMin.y <= a.boundsMax.y + kTouchMargin;
}

// The outline moved by `by` in the x-y plane (its points are relative to its origin).
Footprint shifted(const Footprint& f, glm::vec2 by) {
  Footprint out = f;
  out.origin += by;
  out.boundsMin += by;
  out.boundsMax += by;
  return out;
}

bool onLayer(int layer, int layerMask) {
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// A pair of colliders by their generational ids, lower first: a collider that is removed and
// another that takes its place never continue each other's contacts.
struct PairKey {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  auto operator<=>(const PairKey&) const = default;
};

std::uint64_t packed(ObjectId id) {
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

PairKey keyOf(const Collider& a, const Collider& b) {
  std::uint64_t x = packed(a.id()), y = packed(b.id());
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

enum class ContactKind : std::uint8_t { Trigger, Solid };

struct Contact {
  PairKey key;
  Ref<Collider> a;
  Ref<Collider> b;
  ContactKind kind;
};

struct TreeCollector {
  const b2DynamicTree* tree;
  std::vector<Collider*>* out;
  // NOLINTNEXTLINE(readability-identifier-naming): the name Box2D calls
  bool QueryCallback(int32 proxyId) {
    out->push_back(static_cast<Collider*>(tree->GetUserData(proxyId)));
    return true;
  }
};

void deliverSide(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, ContactKind kind) {
  Collider* self = selfRef.get();
  Collider* other = otherRef.get();
  // An earlier handler of this pass may have switched either side off.
  if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
  if (kind == ContactKind::Trigger) {
    detail::forEachStartedBehaviour(self->gameObject(),
                                    [&](Behaviour& b) { b.onTriggerEnter(*other); });
    return;
  }
  Collision collision{*other, other->gameObject(), other->transform(),
                      other->getComponent<Rigidbody>()};
  detail::forEachStartedBehaviour(self->gameObject(),
                                  [&](Behaviour& b) { b.onCollisionEnter(collision); });
}

}  // namespace

struct PhysicsWorld::State {
  b2DynamicTree tree;
  std::vector<Collider*> colliders;  // live ones; each knows its slot
  std::vector<Collider*> found;      // the last tree query
  std::vector<Contact> current;      // overlapping contact pairs this frame, by key
  std::vector<PairKey> previous;     // last frame's, sorted
  std::vector<Contact> fresh;        // begun this frame
  // The transforms' live change count at the end of the last sync, while no shape has changed
  // since: a query that finds the count unchanged has nothing to bring up to date.
  std::uint64_t syncedAt = 0;
  bool synced = false;

  State() {
    // Room for a busy run scene, so that a steady frame never grows a buffer.
    colliders.reserve(1024);
    found.reserve(256);
    current.reserve(512);
    previous.reserve(512);
    fresh.reserve(128);
  }
};

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* collider : state_->colliders) {
    collider->world_ = nullptr;
    collider->treeId_ = collider->slot_ = -1;
  }
}

std::size_t PhysicsWorld::colliderCount() const { return state_->colliders.size(); }

void PhysicsWorld::add(Collider& collider) {
  if (collider.world_) return;
  collider.refresh();
  collider.world_ = this;
  collider.fatMin_ = collider.footprint_.boundsMin - glm::vec2(kFatMargin);
  collider.fatMax_ = collider.footprint_.boundsMax + glm::vec2(kFatMargin);
  collider.treeId_ =
      state_->tree.CreateProxy(toAabb(collider.fatMin_, collider.fatMax_), &collider);
  collider.slot_ = static_cast<int>(state_->colliders.size());
  collider.hasPath_ = false;
  collider.sweeps_ = false;
  state_->colliders.push_back(&collider);
  refreshBodyFlags(collider.gameObject());
}

void PhysicsWorld::remove(Collider& collider) {
  forget(collider);
  // A controller that stops takes its object's other colliders out of trigger contacts.
  if (dynamic_cast<CharacterController*>(&collider)) refreshBodyFlags(collider.gameObject());
}

void PhysicsWorld::forget(Collider& collider) {
  if (collider.world_ != this) return;
  state_->tree.DestroyProxy(collider.treeId_);
  auto& list = state_->colliders;
  Collider* last = list.back();
  list[collider.slot_] = last;
  last->slot_ = collider.slot_;
  list.pop_back();
  collider.world_ = nullptr;
  collider.treeId_ = collider.slot_ = -1;
}

void PhysicsWorld::refreshBodyFlags(GameObject& object) {
  bool rigidbody = false, controller = false, continuous = false;
  for (const auto& component : object.components()) {
    if (!component->isActiveAndEnabled()) continue;
    if (auto* body = dynamic_cast<const Rigidbody*>(component.get())) {
      rigidbody = true;
      continuous = continuous || body->continuous();
    }
    if (dynamic_cast<const CharacterController*>(component.get())) controller = true;
  }
  for (const auto& component : object.components())
    if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->world_) {
      collider->hasRigidbody_ = rigidbody;
      collider->hasController_ = controller;
      // A sweep starts where the body stands when it begins to sweep (it goes live, or its
      // body turns continuous), never at an old place.
      if (continuous && !collider->sweeps_) collider->sweepFrom_ = object.transform().position();
      collider->sweeps_ = continuous;
    }
}

void PhysicsWorld::updateTree(Collider& collider, glm::vec2 displacement) {
  const Footprint& f = collider.footprint_;
  if (glm::all(glm::greaterThanEqual(f.boundsMin, collider.fatMin_)) &&
      glm::all(glm::lessThanEqual(f.boundsMax, collider.fatMax_)))
    return;
  glm::vec2 ahead = displacement * kMotionAhead;
  collider.fatMin_ = glm::min(f.boundsMin, f.boundsMin + ahead) - glm::vec2(kFatMargin);
  collider.fatMax_ = glm::max(f.boundsMax, f.boundsMax + ahead) + glm::vec2(kFatMargin);
  state_->tree.MoveProxy(collider.treeId_, toAabb(collider.fatMin_, collider.fatMax_),
                         b2Vec2(0.0f, 0.0f));
}

void PhysicsWorld::sync() {
  // A frame casts dozens of rays with nothing moving in between.
  std::uint64_t moves = Transform::liveChangeCount();
  if (state_->synced && moves == state_->syncedAt) return;
  for (Collider* collider : state_->colliders) {
    glm::vec2 before = collider->footprint_.center();
    if (collider->refresh()) updateTree(*collider, collider->footprint_.center() - before);
  }
  state_->syncedAt = moves;
  state_->synced = true;
}

void PhysicsWorld::shapeEdited() { state_->synced = false; }

const std::vector<Collider*>& PhysicsWorld::collidersTouching(glm::vec2 min, glm::vec2 max) {
  state_->found.clear();
  TreeCollector collector{&state_->tree, &state_->found};
  state_->tree.Query(&collector, toAabb(min, max));
  return state_->found;
}

namespace {

// One ray's search for the first collider it enters: each candidate is offered in turn and the
// nearest so far kept, the first of equals winning. Shared by the tree's cast and the cast over
// a gathered list, so that both answer alike for the same candidates in the same order.
struct RaySearch {
  glm::vec3 origin;
  glm::vec3 direction;  // unit length
  float reach;
  int layerMask;
  RaycastHit& hit;

  bool offer(Collider* collider) {
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    float limit = hit.collider ? hit.distance : reach;
    const Footprint& footprint = collider->footprint();
    if (!nearSegment(footprint, limit)) return false;
    if (!shapes::rayEntry(footprint, origin, direction, limit, distance, normal)) return false;
    if (hit.collider && distance >= hit.distance) return false;
    // Last: most candidates are missed, and the layer lives on the object, not the collider.
    if (!onLayer(collider->gameObject().layer(), layerMask)) return false;
    hit = RaycastHit{collider, origin + direction * distance, distance, normal};
    return true;
  }

  // A quick look before the exact one: a ray enters an outline within `limit` only where the
  // outline's box touches the box of the ray's first `limit` units. Most candidates fail here.
  // The boxes are given some slack, so that rounding never turns away one the exact test takes.
  bool nearSegment(const Footprint& footprint, float limit) const {
    glm::vec2 from(origin), to = from + glm::vec2(direction) * limit;
    glm::vec2 slack(kSegmentSlack * (1.0f + std::abs(from.x) + std::abs(from.y) + limit));
    glm::vec2 lo = glm::min(from, to) - slack, hi = glm::max(from, to) + slack;
    return footprint.boundsMin.x <= hi.x && lo.x <= footprint.boundsMax.x &&
           footprint.boundsMin.y <= hi.y && lo.y <= footprint.boundsMax.y;
  }
};

// The search for a ray, or nothing when the ray has no way or no length.
std::optional<RaySearch> startSearch(const Ray& ray, float maxDistance, int layerMask,
                                     RaycastHit& hit) {
  hit = RaycastHit{};
  float length = glm::length(ray.direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  return RaySearch{ray.origin, ray.direction / length, std::min(maxDistance, kFarthestRay),
                   layerMask, hit};
}

}  // namespace

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
  std::optional<RaySearch> search = startSearch(ray, maxDistance, layerMask, hit);
  if (!search) return false;
  sync();

  glm::vec2 origin2(search->origin), along(search->direction);
  glm::vec2 end = origin2 + along * search->reach;
  b2RayCastInput input;
  input.p1.Set(origin2.x, origin2.y);
  input.p2.Set(end.x, end.y);
  input.maxFraction = 1.0f;
  if (!((input.p2 - input.p1).LengthSquared() > 0.0f)) {
    // No way across the plane that floats can tell (straight along z, as picking through an
    // unturned camera, or too short for the numbers this far out): whatever lies under the point.
    for (Collider* collider : collidersTouching(origin2, origin2)) search->offer(collider);
    return hit.collider != nullptr;
  }
  struct RayCollector {
    const b2DynamicTree* tree;
    RaySearch* search;
    // NOLINTNEXTLINE(readability-identifier-naming): the name Box2D calls
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      auto* collider = static_cast<Collider*>(tree->GetUserData(proxyId));
      // The x-y segment shares the ray's parameter, so a hit's distance clips the search.
      return search->offer(collider) ? search->hit.distance / search->reach : input.maxFraction;
    }
  };
  RayCollector collector{&state_->tree, &*search};
  state_->tree.RayCast(&collector, input);
  return hit.collider != nullptr;
}

void PhysicsWorld::collidersNear(glm::vec2 min, glm::vec2 max, std::vector<Collider*>& out) {
  sync();
  out.clear();
  // The tree's query walks its nodes in the order its ray cast does, so the list keeps that order.
  TreeCollector collector{&state_->tree, &out};
  glm::vec2 margin(kNearMargin);
  state_->tree.Query(&collector, toAabb(min - margin, max + margin));
}

bool PhysicsWorld::raycastAmong(const std::vector<Collider*>& candidates, const Ray& ray,
                                float maxDistance, int layerMask, RaycastHit& hit) {
  std::optional<RaySearch> search = startSearch(ray, maxDistance, layerMask, hit);
  if (!search) return false;
  for (Collider* collider : candidates) search->offer(collider);
  return hit.collider != nullptr;
}

void PhysicsWorld::contacts(Runtime&) {
  sync();
  findOverlaps();
  deliverContacts();
}

void PhysicsWorld::findOverlaps() {
  State& s = *state_;
  s.current.clear();
  for (std::size_t i = 0; i < s.colliders.size(); ++i) {
    Collider* a = s.colliders[i];
    if (!a->hasRigidbody_ && !a->hasController_) continue;
    const Footprint& fa = a->footprint_;
    s.found.clear();
    TreeCollector collector{&s.tree, &s.found};
    glm::vec2 margin(kTouchMargin);
    s.tree.Query(&collector, toAabb(fa.boundsMin - margin, fa.boundsMax + margin));
    for (Collider* b : s.found) {
      if (&b->gameObject() == &a->gameObject()) continue;
      // Two bodies meet each other from both sides; the one earlier in the list keeps the pair.
      if ((b->hasRigidbody_ || b->hasController_) && b->slot_ < a->slot_) continue;
      ContactKind kind;
      if (a->trigger_ || b->trigger_)
        kind = ContactKind::Trigger;
      else if (a->hasRigidbody_ || b->hasRigidbody_)
        kind = ContactKind::Solid;
      else
        continue;
      if (!boundsTouch(fa, b->footprint_) || !shapes::overlap(fa, b->footprint_)) continue;
      s.current.push_back(Contact{keyOf(*a, *b), a, b, kind});
    }
  }
  for (Collider* mover : s.colliders) {
    if (mover->sweeps_) addSweptContacts(*mover);
    if (!mover->hasPath_) continue;
    addCrossedTriggers(*mover);
    mover->hasPath_ = false;
  }
  std::sort(s.current.begin(), s.current.end(),
            [](const Contact& x, const Contact& y) { return x.key < y.key; });

  s.fresh.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.current.size(); ++i) {
    Contact& contact = s.current[i];
    bool continuing = std::binary_search(s.previous.begin(), s.previous.end(), contact.key);
    if (!continuing) {
      // A new contact of an object made this frame waits until its behaviours have started.
      if (detail::awaitsStart(contact.a->gameObject()) ||
          detail::awaitsStart(contact.b->gameObject()))
        continue;
      s.fresh.push_back(contact);
    }
    s.current[kept++] = contact;
  }
  s.current.erase(s.current.begin() + static_cast<std::ptrdiff_t>(kept), s.current.end());
  s.previous.clear();
  for (const Contact& contact : s.current) s.previous.push_back(contact.key);
}

void PhysicsWorld::addCrossedTriggers(Collider& mover) {
  // Moved by other code since its last move: where it is now was not reached along the path.
  if (mover.transform().position() != mover.pathTo_) return;
  addCrossed(mover, glm::vec2(mover.pathTo_ - mover.pathFrom_), false);
}

void PhysicsWorld::addSweptContacts(Collider& mover) {
  glm::vec3 now = mover.transform().position();
  if (now != mover.sweepFrom_) addCrossed(mover, glm::vec2(now - mover.sweepFrom_), true);
  mover.sweepFrom_ = now;
}

void PhysicsWorld::addCrossed(Collider& mover, glm::vec2 travel, bool solidsToo) {
  State& s = *state_;
  const Footprint& end = mover.footprint_;
  // Outlines half the mover's narrower side apart leave no gap along the path that a collider,
  // however thin, could lie in unseen. A step that short was never a gap at all: an ordinary
  // frame's move ends here.
  glm::vec2 size = end.boundsMax - end.boundsMin;
  float spacing = 0.5f * std::min(size.x, size.y);
  float length = glm::length(travel);
  if (!(spacing > 0.0f) || length <= spacing) return;
  int samples = static_cast<int>(std::ceil(length / spacing));

  glm::vec2 margin(kTouchMargin);
  glm::vec2 low = glm::min(end.boundsMin, end.boundsMin - travel) - margin;
  glm::vec2 high = glm::max(end.boundsMax, end.boundsMax - travel) + margin;
  s.found.clear();
  TreeCollector collector{&s.tree, &s.found};
  s.tree.Query(&collector, toAabb(low, high));
  for (Collider* other : s.found) {
    if (&other->gameObject() == &mover.gameObject()) continue;
    const bool trigger = mover.trigger_ || other->trigger_;
    if (!trigger && !solidsToo) continue;
    PairKey key = keyOf(mover, *other);
    bool known = std::any_of(s.current.begin(), s.current.end(),
                             [&](const Contact& c) { return c.key == key; });
    if (known) continue;
    for (int k = 1; k <= samples; ++k) {
      Footprint at = shifted(end, -travel * (static_cast<float>(k) / samples));
      if (!boundsTouch(at, other->footprint_) || !shapes::overlap(at, other->footprint_)) continue;
      s.current.push_back(
          Contact{key, &mover, other, trigger ? ContactKind::Trigger : ContactKind::Solid});
      break;
    }
  }
}

void PhysicsWorld::deliverContacts() {
  for (const Contact& contact : state_->fresh) {
    deliverSide(contact.a, contact.b, contact.kind);
    deliverSide(contact.b, contact.a, contact.kind);
  }
}

}  // namespace qm
