#pragma once
// Shared assets by kind and name, loaded on first use and kept for the app run. Each kind has a
// loader (the render and audio back ends register theirs); a loader returns nullptr when no file
// holds that name and throws FieldError for a file it cannot read.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/file_arrivals.h"
#include "platform/core/asset.h"

namespace qm {

class AssetStore {
 public:
  using Loader = std::function<std::unique_ptr<Asset>(std::string_view name, AssetStore& store)>;

  explicit AssetStore(std::vector<std::string> roots);
  ~AssetStore();

  void registerKind(std::string kind, Loader loader);
  // The asset, loading it on first use; nullptr when there is none. A name that leaves the asset
  // folders (asset_name.h) throws FieldError.
  Asset* find(std::string_view kind, std::string_view name);
  template <class A>
  A* find(std::string_view name) {
    return static_cast<A*>(find(A::kAssetKind, name));
  }
  // Puts a ready-made asset in (tests, generated data); replaces one of the same kind and name.
  Asset& add(std::unique_ptr<Asset> asset);

  // The first existing file at `relativePath` under the data roots. Asking for a file that is
  // still on its way and holds scene loads is remembered (missedArrival), so that whoever read
  // ahead can wait for it rather than take its absence as final.
  std::optional<std::string> locate(std::string_view relativePath) const;
  const std::vector<std::string>& roots() const { return roots_; }

  FileArrivals& arrivals() { return arrivals_; }
  const FileArrivals& arrivals() const { return arrivals_; }
  // A file is in: it is no longer on its way, and the assets waiting for it hear of it.
  void fileArrived(std::string_view relativePath);
  void clearMissedArrival() { missedArrival_ = false; }
  bool missedArrival() const { return missedArrival_; }

 private:
  std::vector<std::string> roots_;
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;  // key: kind + ':' + name
  FileArrivals arrivals_;
  mutable bool missedArrival_ = false;
};

}  // namespace qm
