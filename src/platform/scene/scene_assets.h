#pragma once
// What a parsed scene or template file names besides its own objects: the shared assets in its
// components' fields (materials, textures, animation clips, sounds), found from the fields'
// declarations without building anything, and the templates it refers to ({"template": NAME}).
// A scene about to be loaded can so have them read ahead. Only what the scene's cameras may
// show at its start counts: an object placed more than a view's height outside every camera's
// widest view (a panel parked off screen until it is called in) is left out with its children.
// Whatever the file gets wrong is left to the load, which reports it: here it is only skipped.
#include <string>
#include <vector>

#include "platform/core/field.h"

namespace qm {

struct AssetName {
  std::string kind, name;
  bool inTemplate = false;  // named only by a template: something the scene may spawn later
  bool operator==(const AssetName&) const = default;
};

struct FileReferences {
  std::vector<AssetName> assets;       // each once, in the order the file names them
  std::vector<std::string> templates;  // likewise
};

// `document` is a scene file ({"objects": [...]}) or a template file (one object).
FileReferences referencesIn(const Json& document);

}  // namespace qm
