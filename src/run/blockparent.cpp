/*
 * Rebuilds the list of platform pieces at start by a recursive walk that only appends, hence the
 * clear first.
 */
#include "run/blockparent.h"

#include "shared/object_names.h"

namespace qm {

void blockparent::describe(ClassBuilder<blockparent>& c) {
  c.field("onlyPlatfroms", &blockparent::onlyPlatfroms);
}

void blockparent::start() {
  onlyPlatfroms.clear();
  collect(gameObject());
}

void blockparent::collect(GameObject& object) {
  // Stopping here leaves out the whole subtree of an inactive object, not just the object.
  if (!object.activeInHierarchy()) return;
  if (names::nameHas(object.name(), names::kPlat)) onlyPlatfroms.emplace_back(&object);
  for (Transform* child : object.transform().children()) collect(child->gameObject());
}

}  // namespace qm
