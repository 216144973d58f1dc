/*
 * Converts loop types to and from scene text through one name table. An entry's position is its
 * enum value, so the table must keep the order of LoopType.
 */
#include "platform/tween/tween_options.h"

#include <array>
#include <string>

namespace qm {

namespace {
constexpr std::array<std::string_view, 3> kLoopNames = {"none", "loop", "pingPong"};
}  // namespace

std::string_view loopTypeName(LoopType loop) {
  auto index = static_cast<std::size_t>(loop);
  // A value outside the table reads as "none" instead of indexing past its end.
  return index < kLoopNames.size() ? kLoopNames[index] : kLoopNames[0];
}

std::optional<LoopType> parseLoopType(std::string_view name) {
  for (std::size_t i = 0; i < kLoopNames.size(); ++i)
    if (kLoopNames[i] == name) return static_cast<LoopType>(i);
  return std::nullopt;
}

void FieldCodec<LoopType>::read(LoopType& out, const Json& j, ReferenceResolver& refs) {
  if (j.is_string()) {
    auto name = j.get<std::string>();
    auto parsed = parseLoopType(name);
    if (!parsed) throw FieldError("unknown loop type \"" + name + "\" (none, loop or pingPong)");
    out = *parsed;
    return;
  }
  // Non-strings go through the int codec: 2 gives pingPong, while -1 and 3 throw before out is
  // touched.
  int index = 0;
  FieldCodec<int>::read(index, j, refs);
  if (index < 0 || index >= static_cast<int>(kLoopNames.size()))
    throw FieldError("loop type " + std::to_string(index) + " out of range");
  out = static_cast<LoopType>(index);
}

}  // namespace qm
