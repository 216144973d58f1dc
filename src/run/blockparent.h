#pragma once
// Rides on every platform block template: at its start step it lists the block's platform
// pieces (its own object and its active descendants whose names contain "plat", in hierarchy
// order, the block first and then depth first).
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"

namespace qm {

class blockparent : public Behaviour {
  QM_CLASS(blockparent)
 public:
  std::vector<Ref<GameObject>> onlyPlatfroms;

  void start() override;

  static void describe(ClassBuilder<blockparent>& c);

 private:
  void collect(GameObject& object);
};

}  // namespace qm
