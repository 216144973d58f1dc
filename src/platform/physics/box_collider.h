#pragma once
// A box in the object's local space (centre and size in local units, so the box turns and
// scales with the object). Its outline in the x-y plane is the box's local x-y face carried into
// the world and flattened: a coin turning about y narrows, a box turned about z turns. size.z and
// centre.z only give the depth that picking uses.
// Scene fields: "center", "size" (default 1, 1, 1), "isTrigger".
#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace qm {

class BoxCollider : public Collider {
  QM_CLASS(BoxCollider)
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  static void describe(ClassBuilder<BoxCollider>& c);

 protected:
  void buildFootprint(Footprint& out) override;
  bool shapeChanged() const override { return center != builtCenter_ || size != builtSize_; }

 private:
  glm::vec3 builtCenter_{0.0f};
  glm::vec3 builtSize_{1.0f};
};

}  // namespace qm
