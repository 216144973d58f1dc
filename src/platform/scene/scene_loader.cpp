/*
 * Turns scene and template files into game objects. Both go through Builder, which works in two
 * passes: buildTree makes the objects and components and checks their keys, then bindFields reads
 * the component fields, which may refer to any object of the file. The caller's MakeObject decides
 * who owns the objects: the world for buildScene, the store's entry for TemplateStore::find.
 * Binding a field can ask the store for another template, which is then built on the spot by a
 * Builder of its own. Bad data surfaces as a SceneError, after which the unfinished work is taken
 * out again.
 */
#include "platform/scene/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/asset_store.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "platform/scene/json_pointer.h"
#include "platform/scene/nesting_limit.h"
#include "platform/scene/scene_error.h"

namespace qm {

namespace {

std::string child(const std::string& pointer, std::string_view token) {
  // Keys are escaped because they may hold a slash: "a/b" under "/objects/0" gives
  // "/objects/0/a~1b". Indices need no escaping.
  return pointer + "/" + escapePointerToken(token);
}
std::string child(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

std::string directoryOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

// Makes the objects of one file: a scene (into the world) or a template (owned by the store).
class Builder final : public ReferenceResolver {
 public:
  using MakeObject = std::function<GameObject&(std::string name, Transform* parent)>;

  Builder(std::string file, TemplateStore& templates, AssetStore& assets, MakeObject make)
      : file_(std::move(file)),
        dir_(directoryOf(file_)),
        templates_(templates),
        assets_(assets),
        make_(std::move(make)) {}

  // Makes one object, then its components, then its children by recursion, one call per level;
  // readJsonFile has bounded the depth beforehand. Component fields are checked but left unread
  // until bindFields.
  GameObject& buildTree(const Json& j, const std::string& pointer, Transform* parent) {
    if (!j.is_object()) fail(pointer, "expected an object");
    // Unknown keys are refused before the object is made, so a misspelt key is an error and not a
    // silently missing setting.
    for (const auto& [key, value] : j.items())
      if (key != "name" && key != "tag" && key != "layer" && key != "active" && key != "position" &&
          key != "rotation" && key != "scale" && key != "components" && key != "children")
        fail(child(pointer, key), "unknown key \"" + key + "\"");
    auto name = j.find("name");
    if (name == j.end()) fail(pointer, "missing required key \"name\"");
    if (!name->is_string()) fail(child(pointer, "name"), "expected a string");

    GameObject& object = make_(name->get<std::string>(), parent);
    // Noted before anything else can fail, because buildScene's clean-up destroys what is listed
    // here. Paths in objectAt start from the same list.
    if (!parent) tops_.push_back(&object);
    readObjectKeys(j, pointer, object);

    if (auto components = j.find("components"); components != j.end()) {
      std::string at = child(pointer, "components");
      if (!components->is_array()) fail(at, "expected an array");
      for (std::size_t i = 0; i < components->size(); ++i)
        makeComponent((*components)[i], child(at, i), object);
    }
    if (auto children = j.find("children"); children != j.end()) {
      std::string at = child(pointer, "children");
      if (!children->is_array()) fail(at, "expected an array");
      for (std::size_t i = 0; i < children->size(); ++i)
        buildTree((*children)[i], child(at, i), &object.transform());
    }
    return object;
  }

  // Second pass: with every object of the file in place, fill the fields.
  void bindFields() {
    for (const PendingFields& pending : pending_) bindComponent(pending);
    pending_.clear();
  }

  // For "Panel/Row/Icon" the top is "Panel" and "Row/Icon" is left to Transform::find. Several top
  // objects may share a name: they are tried in file order, and one that lacks the rest of the
  // path is passed over for the next.
  GameObject* objectAt(std::string_view path) override {
    std::size_t slash = path.find('/');
    std::string_view top = path.substr(0, slash);
    for (GameObject* candidate : tops_) {
      if (candidate->name() != top) continue;
      if (slash == std::string_view::npos) return candidate;
      if (Transform* found = candidate->transform().find(path.substr(slash + 1)))
        return &found->gameObject();
    }
    return nullptr;
  }

  // Passing this file's directory lets templates beside it win over those in the data roots.
  GameObject* templateNamed(std::string_view name) override { return templates_.find(name, dir_); }

  Asset* asset(std::string_view kind, std::string_view name) override {
    return assets_.find(kind, name);
  }

  const std::vector<GameObject*>& tops() const { return tops_; }

  [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
    throw SceneError(file_, pointer, message);
  }

 private:
  // `json` points into the parsed document, which must therefore stay alive and unchanged until
  // bindFields is done.
  struct PendingFields {
    Component* component;
    const Json* json;
    std::string pointer;
  };

  void readObjectKeys(const Json& j, const std::string& pointer, GameObject& object) {
    NoReferences none;
    // Answers false for an absent key, so the object keeps its default and the setter is not
    // called. A value of the wrong form becomes a SceneError at that key.
    auto read = [&](const char* key, auto& value) {
      auto found = j.find(key);
      if (found == j.end()) return false;
      try {
        FieldCodec<std::remove_reference_t<decltype(value)>>::read(value, *found, none);
      } catch (const FieldError& e) {
        fail(child(pointer, key), e.what());
      }
      return true;
    };
    std::string tag;
    if (read("tag", tag)) object.setTag(tag);
    int layer = 0;
    if (read("layer", layer)) {
      if (layer < 0 || layer > 31) fail(child(pointer, "layer"), "layer must be 0 to 31");
      object.setLayer(layer);
    }
    bool active = true;
    if (read("active", active)) object.setActive(active);
    // One variable serves all three reads: it is used just after a read that succeeded, so no
    // earlier value leaks into a later key.
    glm::vec3 v{0.0f};
    if (read("position", v)) object.transform().setLocalPosition(v);
    if (read("rotation", v)) object.transform().setLocalEulerAngles(v);
    if (read("scale", v)) object.transform().setLocalScale(v);
  }

  // Adds the component and checks every key against its class's declared fields. bindComponent
  // relies on this: it uses info.field(key) without testing for null.
  void makeComponent(const Json& j, const std::string& pointer, GameObject& object) {
    if (!j.is_object()) fail(pointer, "expected an object");
    auto type = j.find("type");
    if (type == j.end()) fail(pointer, "missing required key \"type\"");
    if (!type->is_string()) fail(child(pointer, "type"), "expected a string");
    const ClassInfo* info = TypeRegistry::instance().find(type->get<std::string>());
    // A registered class without a create function cannot be built from a file, and is reported
    // like an unknown one.
    if (!info || !info->create)
      fail(child(pointer, "type"), "unknown component type \"" + type->get<std::string>() + "\"");
    Component& component = object.addComponent(info->create());
    if (auto enabled = j.find("enabled"); enabled != j.end()) {
      if (!enabled->is_boolean()) fail(child(pointer, "enabled"), "expected a boolean");
      component.setEnabled(enabled->get<bool>());
    }
    for (const auto& [key, value] : j.items()) {
      if (key == "type" || key == "enabled") continue;
      const FieldBase* field = info->field(key);
      if (!field) fail(child(pointer, key), "unknown field \"" + key + "\" of " + info->name);
      if (field->stateOnly())
        fail(child(pointer, key), "field \"" + key + "\" of " + info->name +
                                      " is run state and cannot be set in a scene file");
    }
    // Presence alone is checked here; whether the value fits is found out when the field is read.
    for (const auto& field : info->fields)
      if (field->required() && !j.contains(field->name()))
        fail(pointer, "missing required field \"" + field->name() + "\" of " + info->name);
    pending_.push_back(PendingFields{&component, &j, pointer});
  }

  void bindComponent(const PendingFields& pending) {
    const ClassInfo& info = pending.component->classInfo();
    for (const auto& [key, value] : pending.json->items()) {
      if (key == "type" || key == "enabled") continue;
      std::string at = child(pending.pointer, key);
      try {
        info.field(key)->read(*pending.component, value, *this);
      } catch (const FieldError& e) {
        // Element errors arrive as "/3: message"; fold the index into the pointer.
        std::string message = e.what();
        // With `at` ending in "/points" and the message "/3: expected a number", the pointer
        // becomes ".../points/3" and the message "expected a number". The loop repeats for nested
        // elements, whose messages carry one prefix per level.
        while (message.size() > 1 && message[0] == '/') {
          std::size_t colon = message.find(": ");
          if (colon == std::string::npos) break;
          at += message.substr(0, colon);
          message = message.substr(colon + 2);
        }
        fail(at, message);
      }
    }
  }

  // Object keys hold plain values only.
  struct NoReferences final : ReferenceResolver {
    GameObject* objectAt(std::string_view) override { return nullptr; }
    GameObject* templateNamed(std::string_view) override { return nullptr; }
    Asset* asset(std::string_view, std::string_view) override { return nullptr; }
  };

  std::string file_;
  std::string dir_;
  TemplateStore& templates_;
  AssetStore& assets_;
  MakeObject make_;
  std::vector<GameObject*> tops_;
  std::vector<PendingFields> pending_;
};

}  // namespace

Json readJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path, "", "cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  Json document;
  try {
    document = Json::parse(text.str());
  } catch (const Json::exception& e) {
    // nlohmann's text already says where: "parse error at line 3, column 7: ...". A number too
    // big for a double is not a parse_error but an out_of_range: "number overflow parsing '1e999'".
    std::string what = e.what();
    std::size_t at = what.find("parse error");
    // Other errors lack the words "parse error", so the text is cut after the bracketed exception
    // id instead. If neither mark is found the whole text is kept.
    if (at == std::string::npos && what.starts_with("[json.exception")) {
      std::size_t close = what.find("] ");
      if (close != std::string::npos) at = close + 2;
    }
    throw SceneError(path, "",
                     "malformed JSON: " + (at == std::string::npos ? what : what.substr(at)));
  }
  // Must come before the document is handed out, since buildTree recurses once per level of
  // children.
  checkNesting(document, path);
  return document;
}

// Owns every object of one template in a flat list, children included; `root` points at one of
// them. Holding them by unique_ptr keeps their addresses steady while the list grows.
struct TemplateStore::Template {
  std::string name;
  std::string file;
  std::vector<std::unique_ptr<GameObject>> objects;
  GameObject* root = nullptr;
};

TemplateStore::TemplateStore(AssetStore& assets) : assets_(assets) {}
TemplateStore::~TemplateStore() = default;

// Builds a template on first request and answers from the map afterwards. The map is keyed by name
// alone, so `nearDir` matters just for the first build. Null means no such file; a faulty file
// throws.
GameObject* TemplateStore::find(std::string_view name, const std::string& nearDir) {
  if (auto found = templates_.find(name); found != templates_.end()) return found->second->root;
  std::optional<std::string> file = locate(name, nearDir);
  if (!file) return nullptr;

  auto made = std::make_unique<Template>();
  Template& entry = *made;
  entry.name = std::string(name);
  entry.file = *file;
  // Moving the pointer into the map leaves the Template where it is, so `entry` stays valid.
  templates_.emplace(entry.name, std::move(made));
  try {
    Json document;
    // A document read ahead counts only if it came from the very file located now; otherwise the
    // file is read afresh. Either way the offered copy is dropped below.
    if (auto parsed = parsed_.find(name); parsed != parsed_.end() && parsed->second.file == *file)
      document = std::move(parsed->second.document);
    else
      document = readJsonFile(entry.file);
    parsed_.erase(entry.name);
    Builder builder(entry.file, *this, assets_,
                    [&entry](std::string objectName, Transform* parent) -> GameObject& {
                      entry.objects.push_back(std::make_unique<GameObject>(std::move(objectName)));
                      GameObject& object = *entry.objects.back();
                      if (parent) object.transform().setParent(parent, false);
                      return object;
                    });
    // Registered before its fields are read, so a template may refer to itself.
    entry.root = &builder.buildTree(document, "", nullptr);
    builder.bindFields();
  } catch (...) {
    // Without this, a later find would return the root of a half-built template, or null, instead
    // of trying again.
    templates_.erase(entry.name);
    throw;
  }
  return entry.root;
}

std::optional<std::string> TemplateStore::locate(std::string_view name,
                                                 const std::string& nearDir) const {
  // A name must be a bare file name: "ui/Coin" or one with ".." counts as not found.
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return std::nullopt;
  std::string relative = "templates/" + std::string(name) + ".json";
  std::error_code ignored;
  // For "Coin" near "data/scenes" this tries "data/scenes/templates/Coin.json" first, then asks
  // the asset store for "scenes/templates/Coin.json". A file system error counts as absence.
  if (!nearDir.empty() &&
      std::filesystem::is_regular_file(std::filesystem::path(nearDir) / relative, ignored))
    return (std::filesystem::path(nearDir) / relative).string();
  return assets_.locate("scenes/" + relative);
}

// Holds a document parsed ahead of time until find wants it. A second offer under the same name
// replaces the first.
void TemplateStore::offerParsed(std::string name, std::string file, Json document) {
  if (templates_.count(name)) return;  // built already
  parsed_.insert_or_assign(std::move(name), Parsed{std::move(file), std::move(document)});
}

// Compares addresses, so it recognises any object inside a template, not just its root, and
// answers null for others. It scans every object of every built template.
const std::string* TemplateStore::templateNameOf(const GameObject& object) const {
  for (const auto& [name, entry] : templates_)
    for (const auto& owned : entry->objects)
      if (owned.get() == &object) return &entry->name;
  return nullptr;
}

// Objects are made detached and join the world at the end, once the whole file has been built and
// bound.
void buildScene(const Json& document, const std::string& file, World& world,
                TemplateStore& templates, AssetStore& assets) {
  Builder builder(file, templates, assets,
                  [&world](std::string name, Transform* parent) -> GameObject& {
                    return world.createDetached(std::move(name), parent);
                  });
  std::vector<GameObject*> roots;
  // These checks sit outside the try block because no object exists yet, so there is nothing to
  // take out.
  if (!document.is_object()) builder.fail("", "expected an object with \"objects\"");
  for (const auto& [key, value] : document.items())
    if (key != "objects") builder.fail(child("", key), "unknown key \"" + key + "\"");
  auto objects = document.find("objects");
  if (objects == document.end()) builder.fail("", "missing required key \"objects\"");
  if (!objects->is_array()) builder.fail("/objects", "expected an array");
  try {
    for (std::size_t i = 0; i < objects->size(); ++i)
      roots.push_back(&builder.buildTree((*objects)[i], child("/objects", i), nullptr));
    // Runs after the last tree is built, so a field may name an object that comes later in the
    // file.
    builder.bindFields();
  } catch (...) {
    // Nothing half-built may go live: take the partial scene out again.
    for (GameObject* root : builder.tops()) world.destroy(*root);
    throw;
  }
  // Roots go live in file order, and by now nothing in the file can fail any more.
  for (GameObject* root : roots) world.attach(*root);
}

}  // namespace qm
