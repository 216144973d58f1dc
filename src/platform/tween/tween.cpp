/*
 * Forwards each static call to whichever TweenSystem is current, adding a kind and packing the
 * arguments into the single vec4 amount that a tween record holds. Functions taking a vec3 go
 * through one local helper, while colour, fade and value tweens lay out their own vector and call
 * the system directly. Nothing is stored here: the id handed back by a start is later looked up by
 * stop and isRunning in the system current at that moment.
 */
#include "platform/tween/tween.h"

namespace qm {

namespace {

// The w component is padding: for the kinds started through here, beginTween and applyTween narrow
// amount back to a vec3.
TweenId start(TweenKind kind, GameObject& object, glm::vec3 amount, const TweenOptions& options) {
  return TweenSystem::current().start(kind, object, glm::vec4(amount, 0.0f), options);
}

}  // namespace

TweenId Tween::moveTo(GameObject& o, glm::vec3 position, const TweenOptions& options) {
  return start(TweenKind::moveTo, o, position, options);
}
TweenId Tween::moveBy(GameObject& o, glm::vec3 offset, const TweenOptions& options) {
  return start(TweenKind::moveBy, o, offset, options);
}
TweenId Tween::moveAdd(GameObject& o, glm::vec3 offset, const TweenOptions& options) {
  return start(TweenKind::moveAdd, o, offset, options);
}
TweenId Tween::scaleTo(GameObject& o, glm::vec3 scale, const TweenOptions& options) {
  return start(TweenKind::scaleTo, o, scale, options);
}
TweenId Tween::scaleBy(GameObject& o, glm::vec3 factor, const TweenOptions& options) {
  return start(TweenKind::scaleBy, o, factor, options);
}
TweenId Tween::scaleAdd(GameObject& o, glm::vec3 amount, const TweenOptions& options) {
  return start(TweenKind::scaleAdd, o, amount, options);
}
TweenId Tween::rotateTo(GameObject& o, glm::vec3 degrees, const TweenOptions& options) {
  return start(TweenKind::rotateTo, o, degrees, options);
}
TweenId Tween::rotateBy(GameObject& o, glm::vec3 degrees, const TweenOptions& options) {
  return start(TweenKind::rotateBy, o, degrees, options);
}
TweenId Tween::rotateAdd(GameObject& o, glm::vec3 degrees, const TweenOptions& options) {
  return start(TweenKind::rotateAdd, o, degrees, options);
}
TweenId Tween::punchPosition(GameObject& o, glm::vec3 amount, const TweenOptions& options) {
  return start(TweenKind::punchPosition, o, amount, options);
}
TweenId Tween::punchScale(GameObject& o, glm::vec3 amount, const TweenOptions& options) {
  return start(TweenKind::punchScale, o, amount, options);
}
TweenId Tween::punchRotation(GameObject& o, glm::vec3 degrees, const TweenOptions& options) {
  return start(TweenKind::punchRotation, o, degrees, options);
}
TweenId Tween::shakePosition(GameObject& o, glm::vec3 amount, const TweenOptions& options) {
  return start(TweenKind::shakePosition, o, amount, options);
}
TweenId Tween::shakeRotation(GameObject& o, glm::vec3 degrees, const TweenOptions& options) {
  return start(TweenKind::shakeRotation, o, degrees, options);
}

TweenId Tween::colorTo(GameObject& o, glm::vec4 color, const TweenOptions& options) {
  return TweenSystem::current().start(TweenKind::color, o, color, options);
}
// White is only a filler, since beginColor takes red, green and blue from the object's present
// colour and reads just amount.a for a fade. Fading (1, 0, 0, 1) to 0.25 therefore gets the target
// (1, 0, 0, 0.25).
TweenId Tween::fadeTo(GameObject& o, float alpha, const TweenOptions& options) {
  return TweenSystem::current().start(TweenKind::color, o, glm::vec4(1, 1, 1, alpha), options,
                                      /*alphaOnly=*/true);
}

// Both ends travel inside amount, from in x and to in y, and beginTween unpacks them. The start
// thus comes from the caller, not from the owner: from 20 to 0, an eased weight of 0.5 yields 10.
TweenId Tween::valueTo(GameObject& owner, float from, float to, const TweenOptions& options) {
  return TweenSystem::current().start(TweenKind::value, owner, glm::vec4(from, to, 0, 0), options);
}

void Tween::stop(TweenId id) { TweenSystem::current().stop(id); }
void Tween::stop(GameObject& object, std::string_view name) {
  TweenSystem::current().stopOn(object, name);
}
void Tween::stopByName(std::string_view name) { TweenSystem::current().stopNamed(name); }
bool Tween::isRunning(TweenId id) { return TweenSystem::current().isRunning(id); }
int Tween::count(const GameObject& object) { return TweenSystem::current().countOn(object); }

}  // namespace qm
