#pragma once
// Grows a menu panel on screens where the camera shows more world than the panel was laid out
// for (the taller views of 4:3, 5:4, 3:2 and 16:10 screens), so that its smallest button stays
// at least `share` of the screen's height: the panel's scale becomes
// max(1, share * view height / designButton), held down so that what the panel draws (its
// extent around its origin, as laid out, where it rests) stays in the safe area. Pieces in
// `keepInside` are moved sideways towards the panel's middle as far as the safe area needs;
// pieces in `keepSize` do not grow.
// Checked every late frame step; acts when the view or the screen changed.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace qm {

class ThumbScale : public Behaviour {
  QM_CLASS(ThumbScale)
 public:
  Ref<Camera> Cam;
  float designButton = 1.15f;  // the panel's smallest button side, in its own units at scale 1
  float share = 0.125f;        // of the screen's height
  glm::vec2 extentMin{0.0f}, extentMax{0.0f};  // what it draws around its origin at scale 1
  glm::vec3 restingPosition{0.0f};             // where its origin stands once it is in view (world)
  float margin = 0.05f;                        // kept from the safe area's edges, world units
  std::vector<Ref<GameObject>> keepInside;     // children moved sideways to stay in the safe area
  // Pieces that keep their scene size on screen (a wide title that would crowd the corners);
  // only their places grow with the panel.
  std::vector<Ref<GameObject>> keepSize;

  void lateUpdate() override;

  // The scale applied now (1 before the first frame step).
  float applied() const { return applied_; }

  static void describe(ClassBuilder<ThumbScale>& c);

 private:
  float scaleFor(const Rect& safe, float viewHeight) const;
  void placeKeptInside(const Rect& safe, float scale);

  bool started_ = false;
  glm::vec3 baseScale_{1.0f};
  std::vector<float> baseX_;           // the keepInside pieces' local x as laid out
  std::vector<glm::vec3> keptScales_;  // the keepSize pieces' local scales as laid out
  float applied_ = 1.0f;
  Rect lastSafe_{};
};

}  // namespace qm
