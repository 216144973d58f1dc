/*
 * Keeps a tree of local poses and derives world poses from it on demand. The setters store local
 * values and call markDirty, which flags the whole subtree and moves the change counters. The next
 * localToWorld rebuilds a stale matrix from the parent's, recursing up as far as needed. World
 * setters convert into the parent's space first and then use the local setters.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/class_info.h"
#include "platform/core/game_object.h"

namespace qm {

namespace {
float wrapDegrees(float degrees) {
  // fmod keeps the sign of its input, so -450 gives -90 here and 270 after the added turn.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod can hand back 360 for tiny negative inputs once the addition rounds.
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped + 0.0f;  // -0 reads as 0
}
}  // namespace

const ClassInfo& Transform::staticClassInfo() { return classInfoOf<Transform>("Transform"); }

glm::quat Transform::eulerToQuat(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  // Z first, then X, then Y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::quatToEuler(glm::quat q) {
  float y = 0, x = 0, z = 0;
  // Must use the same Y, X, Z product as eulerToQuat. X comes back between -90 and 90 before
  // wrapping, so (100, 0, 0) reads as (80, 180, 180), the same rotation.
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }

void Transform::setLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalRotation(glm::quat q) {
  // Repeated turns build up rounding error; unit length keeps it from leaking into the matrix as
  // scale.
  localRotation_ = glm::normalize(q);
  markDirty();
}

void Transform::setLocalScale(glm::vec3 s) {
  localScale_ = s;
  markDirty();
}

void Transform::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorld() const {
  // A clean transform has clean ancestors, because markDirty flags every descendant; checking this
  // one flag is therefore enough.
  if (worldDirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
  // Built from rotations alone, since the world matrix also carries scale.
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
  // The world matrix with the world rotation taken out leaves the scale on its diagonal.
  glm::mat3 m = glm::mat3_cast(glm::inverse(rotation())) * glm::mat3(localToWorld());
  return {m[0][0], m[1][1], m[2][2]};
}

void Transform::setPosition(glm::vec3 p) {
  setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Transform::setRotation(glm::quat q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }

glm::vec3 Transform::transformPoint(glm::vec3 p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::transformDirection(glm::vec3 d) const { return rotation() * d; }

// The offset is in world units for both spaces: Self turns it by the rotation but does not scale
// it.
void Transform::translate(glm::vec3 offset, Space space) {
  if (space == Space::World)
    setPosition(position() + offset);
  else
    setPosition(position() + transformDirection(offset));
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  glm::quat turn = eulerToQuat(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * turn);
  else
    setRotation(turn * rotation());
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // isChildOf counts the transform itself, so this also rules out self-parenting. A cycle would
  // make the recursive walks endless.
  assert(!newParent || !newParent->isChildOf(*this));
  // Read before the links change, because all three derive from the old parent.
  glm::vec3 worldPosition = position();
  glm::quat worldRotation = rotation();
  glm::vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Undoes the new parent's scale per axis: world scale 2 under a parent of 4 gives 0.5.
    localScale_ = worldScale / parentScale;
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation;
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(worldPosition, 1.0f))
                             : worldPosition;
  }
  // Needed even when the local pose is kept, as the new parent alone can move the world pose.
  markDirty();
  gameObject().refreshLiveSubtree();
}

Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with a matching name wins, with no going back: of two children named Gun,
    // only the first is searched for Muzzle.
    for (Transform* child : at->children_)
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return *at;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* at = this; at; at = at->parent_)
    if (at == &other) return true;
  return false;
}

void Transform::markDirty() {
  if (gameObject().world_) ++liveChanges_;
  ++changeCount_;
  worldDirty_ = true;
  // Children are visited even if already dirty, because their change counters must still move.
  for (Transform* child : children_) child->markDirty();
}

}  // namespace qm
