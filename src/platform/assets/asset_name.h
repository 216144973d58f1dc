#pragma once
// Which asset names a file may use. A name becomes a path below one of the asset folders
// ("textures/" + NAME + ".png" under each data root), so a name that climbs out of them ("..")
// or starts at the file system's root would let a scene or material file read any picture,
// sound or JSON file on the disk. Such names are refused wherever an asset is looked up.
#include <string>
#include <string_view>

namespace qm {

// "" for a name that stays inside the asset folders (relative, with no ".." part); else the one
// message for such names.
std::string assetNameProblem(std::string_view name);

// Throws FieldError with that message for a name that leaves the asset folders.
void requireNameInAssetFolders(std::string_view name);

}  // namespace qm
