/*
 * Answers overlap, distance, sweep and ray questions about collider footprints. The first three
 * build a temporary Box2D shape from each footprint and put one footprint's origin at zero, so
 * Box2D works on small numbers. The ray test uses no Box2D: it clips the line against the outline
 * in x-y, giving a stretch of distances from enter to exit, then narrows that stretch by the z
 * range. Nothing is kept between calls.
 */
#include "platform/physics/shape_queries.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::shapes {

namespace {

b2Vec2 toB2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 toGlm(b2Vec2 v) { return {v.x, v.y}; }

// One outline as a Box2D shape, centred on the footprint's origin.
struct Shape2D {
  b2PolygonShape polygon;
  b2EdgeShape edge;
  b2CircleShape circle;
  // Points at one of the three members above, so a copied Shape2D would still point into the
  // original; build it in place.
  const b2Shape* shape = nullptr;

  explicit Shape2D(const Footprint& f) {
    if (!f.isCapsule()) {
      // Filled in directly: Set() would weld near points and reject the thin outline of a flat
      // box seen edge-on.
      polygon.m_count = f.count;
      // A new polygon shape starts with Box2D's own skin radius, which would make the outline
      // touch things slightly too early.
      polygon.m_radius = 0.0f;
      polygon.m_centroid.SetZero();
      for (int i = 0; i < f.count; ++i) {
        polygon.m_vertices[i] = toB2(f.points[i]);
        polygon.m_normals[i] =
            f.normals[i] != glm::vec2(0.0f) ? toB2(f.normals[i]) : b2Vec2(1.0f, 0.0f);
      }
      shape = &polygon;
    } else if (f.points[0] == f.points[1]) {
      // Both core points coincide, so an edge would have no length and no direction; a circle is
      // the same outline.
      circle.m_p = toB2(f.points[0]);
      circle.m_radius = f.radius;
      shape = &circle;
    } else {
      edge.SetTwoSided(toB2(f.points[0]), toB2(f.points[1]));
      edge.m_radius = f.radius;
      shape = &edge;
    }
  }
};

b2Transform placedAt(glm::vec2 p) {
  b2Transform xf;
  xf.Set(toB2(p), 0.0f);
  return xf;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The stretch of the line origin + t * direction (x-y parts only) inside a convex polygon.
struct Interval {
  float enter = -kInfinity;
  float exit = kInfinity;
  glm::vec2 normal{0.0f};
  // Equal ends are not empty: a line that just grazes a corner still counts as meeting the
  // outline.
  bool empty() const { return enter > exit; }
};

Interval clipPolygon(const glm::vec2* points, const glm::vec2* normals, int count, glm::vec2 o,
                     glm::vec2 d) {
  Interval in;
  for (int i = 0; i < count; ++i) {
    glm::vec2 n = normals[i];
    if (n == glm::vec2(0.0f)) continue;
    float distanceInside = glm::dot(n, points[i] - o);  // >= 0 while o is on the inner side
    float approach = glm::dot(n, d);
    // A line parallel to this edge never crosses it: it lies outside for its whole length, or this
    // edge sets no limit.
    if (approach == 0.0f) {
      if (distanceInside < 0.0f) return Interval{kInfinity, -kInfinity, {}};
      continue;
    }
    // For a square from -1 to 1, with o = (-3, 0) and d = (1, 0), the left edge gives -2 / -1 = 2
    // and the right edge 4 / 1 = 4. The latest entry and the earliest exit bound the stretch, here
    // 2 to 4.
    float t = distanceInside / approach;
    if (approach < 0.0f) {
      if (t > in.enter) in.enter = t, in.normal = n;
    } else {
      in.exit = std::min(in.exit, t);
    }
  }
  return in;
}

Interval clipCircle(glm::vec2 center, float radius, glm::vec2 o, glm::vec2 d) {
  glm::vec2 m = o - center;
  float a = glm::dot(d, d);
  float c = glm::dot(m, m) - radius * radius;
  // A ray straight along z is a single point in x-y: inside for every t, or for none.
  if (a == 0.0f) return c <= 0.0f ? Interval{} : Interval{kInfinity, -kInfinity, {}};
  // Half the usual middle coefficient of the quadratic, which is why no factors 4 and 2 appear
  // below.
  float b = glm::dot(m, d);
  float discriminant = b * b - a * c;
  if (discriminant < 0.0f) return Interval{kInfinity, -kInfinity, {}};
  float root = std::sqrt(discriminant);
  Interval in{(-b - root) / a, (-b + root) / a, {}};
  glm::vec2 entry = m + d * in.enter;
  float length = glm::length(entry);
  in.normal = length > 0.0f ? entry / length : glm::vec2(0.0f, 1.0f);
  return in;
}

// A capsule is the union of its core rectangle and its two end circles.
Interval clipCapsule(const Footprint& f, glm::vec2 o, glm::vec2 d) {
  Interval parts[3] = {clipCircle(f.points[0], f.radius, o, d),
                       clipCircle(f.points[1], f.radius, o, d),
                       {kInfinity, -kInfinity, {}}};
  glm::vec2 axis = f.points[1] - f.points[0];
  float length = glm::length(axis);
  if (length > 0.0f) {
    // Points to the right of the axis, so that the corners run counter-clockwise and edgeNormals
    // gives outward normals.
    glm::vec2 side = glm::vec2(axis.y, -axis.x) / length * f.radius;
    glm::vec2 box[4] = {f.points[0] + side, f.points[1] + side, f.points[1] - side,
                        f.points[0] - side};
    glm::vec2 normals[4];
    edgeNormals(box, 4, normals);
    parts[2] = clipPolygon(box, normals, 4, o, d);
  }
  // Starts inverted, so the first part met replaces both ends and a line that misses every part
  // stays empty. One stretch from earliest entry to latest exit is enough because a capsule is
  // convex: the parts leave no gap along a line.
  Interval all{kInfinity, -kInfinity, {}};
  for (const Interval& part : parts) {
    if (part.empty()) continue;
    if (part.enter < all.enter) all.enter = part.enter, all.normal = part.normal;
    all.exit = std::max(all.exit, part.exit);
  }
  return all;
}

}  // namespace

void edgeNormals(const glm::vec2* points, int count, glm::vec2* normals) {
  for (int i = 0; i < count; ++i) {
    glm::vec2 edgeVector = points[(i + 1) % count] - points[i];
    // A quarter turn clockwise: a bottom edge (2, 0) gives (0, -2), which points out of a
    // counter-clockwise outline.
    glm::vec2 n(edgeVector.y, -edgeVector.x);
    float length = glm::length(n);
    normals[i] = length > 0.0f ? n / length : glm::vec2(0.0f);
  }
}

bool overlap(const Footprint& a, const Footprint& b) {
  Shape2D sa(a), sb(b);
  return b2TestOverlap(sa.shape, 0, sb.shape, 0, placedAt(a.origin - b.origin), placedAt({0, 0}));
}

Separation separation(const Footprint& a, glm::vec2 offsetA, const Footprint& b) {
  Shape2D sa(a), sb(b);
  b2DistanceInput input;
  input.proxyA.Set(sa.shape, 0);
  input.proxyB.Set(sb.shape, 0);
  glm::vec2 aPosition = (a.origin - b.origin) + offsetA;
  input.transformA = placedAt(aPosition);
  input.transformB = placedAt({0, 0});
  // Distance is taken between the cores and the radii come off afterwards, so the normal stays
  // well defined while only the rounded rims overlap. Two circles of radius 0.5 with centres 0.8
  // apart give distance 0.8 and gap -0.2.
  input.useRadii = false;
  b2SimplexCache cache;
  // b2Distance reads the cache as a warm start; a zero count makes it begin afresh.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);

  Separation s;
  glm::vec2 onA = toGlm(output.pointA), onB = toGlm(output.pointB);
  if (output.distance > 1e-6f) {
    s.normal = (onA - onB) / output.distance;
  } else {
    // The cores cross: the centres give the only sensible way out.
    glm::vec2 away = (aPosition + a.center() - a.origin) - (b.center() - b.origin);
    float length = glm::length(away);
    s.normal = length > 1e-6f ? away / length : glm::vec2(0.0f, 1.0f);
  }
  // Once the cores cross, the distance is 0 and the gap stays at minus the radii, however deep the
  // overlap.
  s.gap = output.distance - a.radius - b.radius;
  s.pointOnB = b.origin + onB + s.normal * b.radius;
  return s;
}

bool cast(const Footprint& moving, glm::vec2 offset, float inflate, glm::vec2 translation,
          const Footprint& other, float& fraction) {
  Shape2D sm(moving), so(other);
  b2ShapeCastInput input;
  // The standing shape must be proxy A, since b2ShapeCast moves only proxy B.
  input.proxyA.Set(so.shape, 0);
  input.proxyB.Set(sm.shape, 0);
  // Box2D keeps a polygon radius of its own between rounded shapes; adding it to a rounded
  // target makes the cast stop where the outlines (plus `inflate`) just touch.
  input.proxyA.m_radius = other.radius > 0.0f ? other.radius + b2_polygonRadius : 0.0f;
  input.proxyB.m_radius = std::max(moving.radius + inflate, b2_polygonRadius);
  input.transformA = placedAt({0, 0});
  input.transformB = placedAt((moving.origin - other.origin) + offset);
  input.translationB = toB2(translation);
  b2ShapeCastOutput output;
  if (!b2ShapeCast(&output, &input)) return false;
  fraction = std::clamp(output.lambda, 0.0f, 1.0f);
  return true;
}

bool rayEntry(const Footprint& f, glm::vec3 origin, glm::vec3 direction, float maxDistance,
              float& distance, glm::vec3& normal) {
  glm::vec2 o = glm::vec2(origin) - f.origin;
  // Not normalised again, so t stays a distance along the whole 3D ray: with direction (0.6, 0,
  // 0.8), an edge 3 units away in x is met at t = 5.
  glm::vec2 d(direction);
  Interval in =
      f.isCapsule() ? clipCapsule(f, o, d) : clipPolygon(f.points, f.normals, f.count, o, d);
  if (in.empty()) return false;
  glm::vec3 entryNormal(in.normal, 0.0f);
  if (std::abs(direction.z) > 1e-6f) {
    float t0 = (f.zMin - origin.z) / direction.z;
    float t1 = (f.zMax - origin.z) / direction.z;
    // A ray going down meets zMax first: from z = 5 with direction z = -1 and a range of 0 to 2,
    // the times 5 and 3 swap, and the entry at 3 is through the top.
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > in.enter) {
      in.enter = t0;
      entryNormal = {0.0f, 0.0f, direction.z > 0.0f ? -1.0f : 1.0f};
    }
    in.exit = std::min(in.exit, t1);
    if (in.empty()) return false;
  }
  // A negative entry means the ray starts inside the prism or has already passed it; both count as
  // a miss.
  if (in.enter < 0.0f || in.enter > maxDistance) return false;
  distance = in.enter;
  normal = entryNormal;
  return true;
}

}  // namespace qm::shapes
