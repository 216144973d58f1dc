/*
 * Turns a folder and a name into a parsed JSON document, keeping a file that is not found
 * (nullopt) apart from one that cannot be read (FieldError).
 */
#include "platform/assets/json_asset_file.h"

#include <fstream>

#include "platform/assets/asset_store.h"

namespace qm {

std::optional<JsonAssetFile> readJsonAsset(const AssetStore& store, std::string_view folder,
                                           std::string_view name, std::string_view what) {
  auto path = store.locate(std::string(folder) + "/" + std::string(name) + ".json");
  if (!path) return std::nullopt;
  std::ifstream in(*path);
  if (!in) throw FieldError(*path + ": cannot open " + std::string(what));
  // The path is copied, since the parse error message below still needs it.
  JsonAssetFile file{*path, {}};
  try {
    file.document = Json::parse(in);
  } catch (const Json::parse_error& e) {
    throw FieldError(*path + ": " + e.what());
  }
  return file;
}

}  // namespace qm
