#pragma once
// Shared, named data loaded from files (textures, materials, sounds, animation clips). Assets
// live in the AssetStore for the whole app run; scene fields refer to them by name.
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace qm {

class Asset : public Object {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Which kind of asset this is ("texture", "material", ...); each subclass also declares it
  // as `static constexpr std::string_view kAssetKind`.
  virtual std::string_view assetKind() const = 0;
  // A file under the data roots that was still on its way is in now (a browser page's staged
  // download); an asset made before its file arrived takes it on.
  virtual void fileArrived(std::string_view /*relativePath*/) {}

 private:
  std::string name_;
};

}  // namespace qm
