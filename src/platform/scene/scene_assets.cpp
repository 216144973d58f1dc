#include "platform/scene/scene_assets.h"

#include <set>
#include <utility>

#include "platform/core/class_info.h"

namespace qm {

namespace {

class ReferenceWalk {
 public:
  FileReferences found;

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
      templatesIn(value);
      const FieldBase* field = info->field(key);
      if (!field || field->assetKind().empty()) continue;
      if (value.is_string()) asset(field->assetKind(), value.get_ref<const std::string&>());
      if (value.is_array())
        for (const Json& item : value)
          if (item.is_string()) asset(field->assetKind(), item.get_ref<const std::string&>());
    }
  }

  // A template reference is a field's value or an entry of a list of them.
  void templatesIn(const Json& value) {
    if (value.is_array()) {
      for (const Json& item : value) templatesIn(item);
    } else if (value.is_object() && value.size() == 1) {
      auto name = value.find("template");
      if (name != value.end() && name->is_string() &&
          seenTemplates_.insert(name->get_ref<const std::string&>()).second)
        found.templates.push_back(name->get<std::string>());
    }
  }

  void asset(std::string_view kind, const std::string& name) {
    AssetName named{std::string(kind), name};
    if (seenAssets_.insert(std::make_pair(named.kind, named.name)).second)
      found.assets.push_back(std::move(named));
  }

  std::set<std::pair<std::string, std::string>> seenAssets_;
  std::set<std::string> seenTemplates_;
};

}  // namespace

FileReferences referencesIn(const Json& document) {
  ReferenceWalk walk;
  if (!document.is_object()) return {};
  if (auto objects = document.find("objects"); objects != document.end()) {
    if (objects->is_array())
      for (const Json& object : *objects) walk.object(object);
  } else {
    walk.object(document);
  }
  return std::move(walk.found);
}

}  // namespace qm
