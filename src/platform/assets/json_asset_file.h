#pragma once
// Asset files written in JSON (materials, animation clips): the store finds the file for a name,
// and it is opened and parsed here, so that every kind reports an unreadable file alike.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/field.h"

namespace qm {

class AssetStore;

struct JsonAssetFile {
  std::string path;  // where the store found it; later faults in the document name it too
  Json document;
};

// `FOLDER/NAME.json` under the store's data roots, parsed; nullopt when no root holds it. A file
// that cannot be opened throws FieldError "PATH: cannot open WHAT" (`what` as in "the material"),
// one that is not JSON "PATH: " and the parser's message.
std::optional<JsonAssetFile> readJsonAsset(const AssetStore& store, std::string_view folder,
                                           std::string_view name, std::string_view what);

}  // namespace qm
