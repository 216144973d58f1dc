#pragma once
// How deep a scene or template file may nest its arrays and objects. The loader, the read-ahead
// and the copies walk object trees one call per level, so a file is measured, without recursion,
// as soon as it is parsed, and refused past the limit. kMaxNesting leaves room for some 95
// levels of "children" (each level is an object inside a "children" array), far beyond any
// scene's needs, and keeps what a walk of such a tree holds small.
#include <string>

#include "platform/core/field.h"

namespace qm {

inline constexpr int kMaxNesting = 200;

// Throws SceneError naming `file` and the JSON pointer of the first array or object nested
// deeper than kMaxNesting.
void checkNesting(const Json& document, const std::string& file);

}  // namespace qm
