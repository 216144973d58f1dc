#include "platform/scene/scene_assets.h"

#include <set>
#include <utility>

#include "platform/core/class_info.h"

namespace qm {

namespace {

class AssetWalk {
 public:
  std::vector<AssetName> found;

  void object(const Json& j) {
    if (!j.is_object()) return;
    if (auto components = j.find("components"); components != j.end() && components->is_array())
      for (const Json& c : *components) component(c);
    if (auto children = j.find("children"); children != j.end() && children->is_array())
      for (const Json& c : *children) object(c);
  }

 private:
  void component(const Json& j) {
    if (!j.is_object()) return;
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return;
    const ClassInfo* info = TypeRegistry::instance().find(type->get_ref<const std::string&>());
    if (!info) return;
    for (const auto& [key, value] : j.items()) {
      const FieldBase* field = info->field(key);
      if (!field || field->assetKind().empty()) continue;
      if (value.is_string()) add(field->assetKind(), value.get_ref<const std::string&>());
      if (value.is_array())
        for (const Json& item : value)
          if (item.is_string()) add(field->assetKind(), item.get_ref<const std::string&>());
    }
  }

  void add(std::string_view kind, const std::string& name) {
    AssetName asset{std::string(kind), name};
    if (seen_.insert(std::make_pair(asset.kind, asset.name)).second)
      found.push_back(std::move(asset));
  }

  std::set<std::pair<std::string, std::string>> seen_;
};

}  // namespace

std::vector<AssetName> assetsNamedIn(const Json& document) {
  AssetWalk walk;
  if (!document.is_object()) return {};
  if (auto objects = document.find("objects"); objects != document.end() && objects->is_array())
    for (const Json& object : *objects) walk.object(object);
  return std::move(walk.found);
}

}  // namespace qm
