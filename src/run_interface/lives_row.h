#pragma once
// The HUD's lives: a row of hearts, the count after them and a pill under both. As hearts are
// hidden the row closes up from the right, so that the count stays beside the last heart shown
// and the pill ends after it, with no gap at two lives or at one. It only reads which hearts are
// shown (the run interface hides them); it moves the pieces in the row's own space.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"

namespace qm {

class LivesRow : public Behaviour {
  QM_CLASS(LivesRow)
 public:
  std::vector<Ref<GameObject>> hearts;  // left to right, evenly spaced as the scene sets them
  Ref<GameObject> count;                // the count text, after the last heart
  Ref<GameObject> pill;                 // under the row; its x scale is its width

  void start() override;
  void lateUpdate() override;

  static void describe(ClassBuilder<LivesRow>& c);

 private:
  void closeUp(int shown);

  std::vector<glm::vec3> heartPlaces_;  // the hearts' local positions as the scene set them
  glm::vec3 countPlace_{0.0f}, pillPlace_{0.0f}, pillScale_{1.0f};
  int laidOutFor_ = -1;  // the number of hearts the row was last laid out for
};

}  // namespace qm
