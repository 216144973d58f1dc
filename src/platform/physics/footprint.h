#pragma once
// Where a collider stands, in world units: a convex outline in the x-y plane (a box's shadow on
// the plane, four or six corners, or a capsule's core segment and radius) and the z range it
// spans (used by picking).
// Points are relative to `origin`, so shapes far along the course keep their precision.
#include <glm/glm.hpp>

namespace qm {

struct Footprint {
  glm::vec2 origin{0.0f};
  static constexpr int kMaxPoints = 6;
  glm::vec2 points[kMaxPoints]{};  // counter-clockwise; a capsule: points[0] (bottom), points[1]
  int count = 0;                   // 4 or 6 for a box, 2 for a capsule
  // A box's outward unit edge normals, from points[i] to the next; zero for an edge of no length.
  glm::vec2 normals[kMaxPoints]{};
  float radius = 0.0f;  // the capsule's radius; 0 for a box
  float zMin = 0.0f;
  float zMax = 0.0f;
  glm::vec2 boundsMin{0.0f};  // world x-y box around the whole outline
  glm::vec2 boundsMax{0.0f};

  bool isCapsule() const { return count == 2; }
  glm::vec2 center() const { return (boundsMin + boundsMax) * 0.5f; }
};

}  // namespace qm
