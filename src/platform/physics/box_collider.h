#pragma once
// A box in the object's local space (centre and size in local units, so the box turns and
// scales with the object). Its outline in the x-y plane is the shadow of the whole box carried
// into the world: a box turned about z turns, and one turning about y (a spinning coin) trades
// its width for its depth as it turns, never narrower than the smaller of the two. The z range
// of the box gives the depth that picking uses.
// Scene fields: "center", "size" (default 1, 1, 1), "isTrigger".
#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace qm {

class BoxCollider : public Collider {
  QM_CLASS(BoxCollider)
 public:
  const glm::vec3& center() const { return center_; }
  void setCenter(glm::vec3 center);
  const glm::vec3& size() const { return size_; }
  void setSize(glm::vec3 size);

  static void describe(ClassBuilder<BoxCollider>& c);

 protected:
  void buildFootprint(Footprint& out) override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace qm
