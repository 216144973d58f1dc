/*
 * Walks a parsed document depth first with its own stack of open containers, so a deep file costs
 * heap and not call stack. The stack's size is the current depth, and its levels spell the path
 * for the error.
 */
#include "platform/scene/nesting_limit.h"

#include <vector>

#include "platform/scene/json_pointer.h"
#include "platform/scene/scene_error.h"

namespace qm {

namespace {

struct Level {
  const Json* container;
  Json::const_iterator next;
  std::size_t index = 0;  // of `next` among the container's entries
};

// The pointer of the entry that each level last stepped into: the path down to it.
std::string pointerTo(const std::vector<Level>& levels) {
  std::string pointer;
  for (const Level& level : levels) {
    // checkNesting has already moved `next` and `index` past the entry it stepped into, hence the
    // step back here and the index - 1 below.
    Json::const_iterator at = std::prev(level.next);
    pointer += '/';
    pointer += level.container->is_object() ? escapePointerToken(at.key())
                                            : std::to_string(level.index - 1);
  }
  return pointer;
}

}  // namespace

void checkNesting(const Json& document, const std::string& file) {
  if (!document.is_structured()) return;
  std::vector<Level> levels;
  levels.reserve(kMaxNesting);
  levels.push_back({&document, document.begin()});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.container->end()) {
      levels.pop_back();
      continue;
    }
    const Json& entry = *level.next;
    ++level.next;
    ++level.index;
    if (!entry.is_structured()) continue;
    // The document itself is level 1, so with 200 levels open this entry would be the 201st. Plain
    // values at that depth pass.
    if (static_cast<int>(levels.size()) == kMaxNesting)
      throw SceneError(file, pointerTo(levels),
                       "nested deeper than " + std::to_string(kMaxNesting) +
                           " arrays and objects, the most a scene or template file may nest");
    levels.push_back({&entry, entry.begin()});
  }
}

}  // namespace qm
