/*
 * Keeps assets in one map under "kind:name" keys and fills it on demand through the loader
 * registered for the kind. Loaders are handed the store itself, so they can locate files or find
 * further assets. Files still on their way are checked before the disk is searched.
 */
#include "platform/assets/asset_store.h"

#include <filesystem>

#include "platform/assets/asset_name.h"

namespace qm {

namespace {
std::string keyOf(std::string_view kind, std::string_view name) {
  std::string key(kind);
  key += ':';
  key += name;
  return key;
}
}  // namespace

AssetStore::AssetStore(std::vector<std::string> roots) : roots_(std::move(roots)) {}
AssetStore::~AssetStore() = default;

void AssetStore::registerKind(std::string kind, Loader loader) {
  loaders_[std::move(kind)] = std::move(loader);
}

Asset* AssetStore::find(std::string_view kind, std::string_view name) {
  requireNameInAssetFolders(name);
  std::string key = keyOf(kind, name);
  if (auto found = assets_.find(key); found != assets_.end()) return found->second.get();
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) return nullptr;
  std::unique_ptr<Asset> loaded = loader->second(name, *this);
  // A miss is not stored, so the next find runs the loader again and can succeed once the file
  // exists.
  if (!loaded) return nullptr;
  Asset* asset = loaded.get();
  assets_.emplace(std::move(key), std::move(loaded));
  return asset;
}

Asset& AssetStore::add(std::unique_ptr<Asset> asset) {
  std::string key = keyOf(asset->assetKind(), asset->name());
  Asset& added = *asset;
  // Replacing an entry destroys the asset it held, so pointers find() returned for that one become
  // invalid.
  assets_[key] = std::move(asset);
  return added;
}

std::optional<std::string> AssetStore::locate(std::string_view relativePath) const {
  // This comes before the disk search, so such a file counts as absent even if something is
  // already at its path. One that holds up nothing is searched for as usual.
  if (arrivals_.holdsSceneLoads(relativePath)) {
    missedArrival_ = true;
    return std::nullopt;
  }
  std::error_code ignored;
  for (const std::string& root : roots_) {
    std::filesystem::path candidate = std::filesystem::path(root) / relativePath;
    if (std::filesystem::is_regular_file(candidate, ignored)) return candidate.string();
  }
  return std::nullopt;
}

void AssetStore::fileArrived(std::string_view relativePath) {
  // Struck off first, so an asset that calls locate() from its fileArrived is no longer told the
  // file is on its way.
  arrivals_.arrived(relativePath);
  for (auto& [key, asset] : assets_) asset->fileArrived(relativePath);
}

}  // namespace qm
