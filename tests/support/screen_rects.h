#pragma once
// What the player sees, read from the state dump as --dump writes it: every drawn object's
// rectangle on screen in pixels (origin bottom-left), by its path from the top.
#include <map>
#include <string>

#include "platform/engine/scene_dump.h"
#include "platform/render/bounds.h"

namespace qm::test {

using ScreenRects = std::map<std::string, Rect>;

inline ScreenRects screenRects(Engine& engine) {
  ScreenRects rects;
  Json dump = dumpEngine(engine);
  for (const Json& object : dump["objects"]) {
    if (!object.contains("screenRect")) continue;
    const Json& r = object["screenRect"];
    rects[object["path"].get<std::string>()] = {{r[0].get<float>(), r[1].get<float>()},
                                                {r[2].get<float>(), r[3].get<float>()}};
  }
  return rects;
}

inline float overlapArea(const Rect& a, const Rect& b) {
  glm::vec2 size = glm::min(a.max, b.max) - glm::max(a.min, b.min);
  return size.x > 0 && size.y > 0 ? size.x * size.y : 0.0f;
}

// Whether `inner` lies inside `outer`, give or take half a pixel.
inline bool inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
         inner.max.x <= outer.max.x + 0.5f && inner.max.y <= outer.max.y + 0.5f;
}

}  // namespace qm::test
