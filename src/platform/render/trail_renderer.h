#pragma once
// A streak behind a moving object: the object's world positions over the last `time` seconds of
// game time, drawn as a strip in the x-y plane whose width goes from startWidth (at the object)
// to endWidth (at the oldest point) and whose colour goes from startColor to endColor, times the
// material's colour. Points are kept in a fixed ring (no allocation while it runs).
#include <array>
#include <glm/glm.hpp>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace qm {

class TrailRenderer : public Component {
  QM_CLASS(TrailRenderer)
 public:
  static constexpr int kMaxPoints = 128;

  struct Point {
    glm::vec3 position{0.0f};
    double time = 0.0;  // game clock when it was laid
  };

  // Scene fields: time, startWidth, endWidth, startColor, endColor, minVertexDistance,
  // material, emitting, sortingOrder.
  static void describe(ClassBuilder<TrailRenderer>& c);

  float time() const { return time_; }
  void setTime(float seconds) { time_ = seconds; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void setWidths(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
  }
  glm::vec4 startColor() const { return startColor_; }
  glm::vec4 endColor() const { return endColor_; }
  void setColors(glm::vec4 start, glm::vec4 end) {
    startColor_ = start;
    endColor_ = end;
  }
  Material* material() const { return material_.get(); }
  void setMaterial(Material* material) { material_ = material; }
  bool emitting() const { return emitting_; }
  void setEmitting(bool on) { emitting_ = on; }
  int sortingOrder() const { return sortingOrder_; }

  // Drops every point (a teleported object should not streak across the screen).
  void clear() { count_ = 0; }

  // Lays a point at the object's position when it moved far enough, and forgets points older
  // than `time` seconds. Called once a frame by the render system with the game clock.
  void sample(double now);

  // Points from the newest (index 0, the object itself) to the oldest.
  int pointCount() const { return count_; }
  const Point& point(int newestFirst) const;

  void onEnable() override { clear(); }
  void copyStateFrom(const Component& original) override;

 private:
  float time_ = 0.5f;
  float startWidth_ = 1.0f;
  float endWidth_ = 0.0f;
  glm::vec4 startColor_{1.0f};
  glm::vec4 endColor_{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance_ = 0.1f;
  Ref<Material> material_;
  bool emitting_ = true;
  int sortingOrder_ = 0;

  std::array<Point, kMaxPoints> points_{};
  int head_ = 0;  // slot of the newest point
  int count_ = 0;
};

}  // namespace qm
