#pragma once
// The shared assets a parsed scene file names in its components' fields (materials, textures,
// animation clips, sounds), found from the fields' declarations without building anything, so
// that a scene about to be loaded can have them read ahead. Whatever the file gets wrong is left
// to the load, which reports it: here it is only skipped.
#include <string>
#include <vector>

#include "platform/core/field.h"

namespace qm {

struct AssetName {
  std::string kind, name;
  bool operator==(const AssetName&) const = default;
};

// Each named asset once, in the order the file names them.
std::vector<AssetName> assetsNamedIn(const Json& document);

}  // namespace qm
