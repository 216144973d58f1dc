#pragma once
// Narrow-phase tests between collider outlines, for the physics world and the character
// controller. Overlap, separation and sweeps run on Box2D's distance and shape-cast code (kept
// out of this header); ray entry is a plain clip of the ray against the outline's prism.
// Positions are world units; every test works relative to one of the shapes so that outlines
// far from the origin keep their precision.
#include <glm/glm.hpp>

#include "platform/physics/footprint.h"

namespace qm::shapes {

// The outward unit normals of a counter-clockwise outline's edges (zero for an edge of no
// length), as the tests below expect them in a box's footprint.
void edgeNormals(const glm::vec2* points, int count, glm::vec2* normals);

// True when the two outlines overlap or touch.
bool overlap(const Footprint& a, const Footprint& b);

struct Separation {
  float gap = 0.0f;          // between the outlines; 0 or less when they overlap
  glm::vec2 normal{0, 1};    // unit, pointing from b towards a
  glm::vec2 pointOnB{0.0f};  // world point of b closest to a
};
// `a` shifted by `offsetA` against `b` where it stands.
Separation separation(const Footprint& a, glm::vec2 offsetA, const Footprint& b);

// Sweeps `moving` (shifted by `offset`, its radius grown by `inflate`) along `translation`;
// `fraction` of the translation at which it comes to touch `other`. False when it never touches
// along the way (or already touches at the start: callers handle touching themselves).
bool cast(const Footprint& moving, glm::vec2 offset, float inflate, glm::vec2 translation,
          const Footprint& other, float& fraction);

// Where a ray (unit direction) enters the outline's prism, within maxDistance. A ray that moves
// in z meets the outline only inside its z range; a ray in the x-y plane ignores z, as
// collision does. A ray that starts inside the outline does not hit it.
bool rayEntry(const Footprint& f, glm::vec3 origin, glm::vec3 direction, float maxDistance,
              float& distance, glm::vec3& normal);

}  // namespace qm::shapes
