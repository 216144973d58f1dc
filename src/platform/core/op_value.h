#pragma once
// The one optional argument that a named operation can take: a message, a schedule or a tween's
// update step hands it over (a tween hands its current value).
#include <glm/glm.hpp>
#include <variant>

namespace qm {

using OpValue = std::variant<std::monostate, bool, int, float, glm::vec2, glm::vec3, glm::vec4>;

}  // namespace qm
