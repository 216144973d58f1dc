#pragma once
// Scene and template files. A scene file is {"objects": [OBJECT, ...]}; a template file is one
// OBJECT. An OBJECT is
//   {"name": "Player", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "PlayerController", "enabled": true, "speed": 6, ...}],
//    "children": [OBJECT, ...]}
// Only "name" is required. Component keys other than "type" and "enabled" are the class's
// declared fields. A reference to an object is the '/'-separated path of names from a top-level
// object of the same file ("Player/Gun"); a template is {"template": "Coin"} and is looked up as
// templates/Coin.json beside the file, then under scenes/templates/ in the data roots.
// A file that nests its arrays and objects deeper than kMaxNesting (nesting_limit.h) is refused
// as soon as it is parsed. Any fault throws SceneError naming the file and the JSON pointer.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field.h"
#include "platform/core/game_object.h"

namespace qm {

class World;
class AssetStore;

// Reads and parses a JSON file; SceneError when it cannot be read or is not JSON.
Json readJsonFile(const std::string& path);

class TemplateStore {
 public:
  explicit TemplateStore(AssetStore& assets);
  ~TemplateStore();

  // The root of the named template, loaded on first use; nullptr when no file holds it.
  GameObject* find(std::string_view name, const std::string& nearDir);
  // The file that holds the named template for a file in `nearDir`: templates/NAME.json beside
  // it, else under scenes/templates/ in the data roots. Reads nothing but the file system, so
  // it may be asked from another thread.
  std::optional<std::string> locate(std::string_view name, const std::string& nearDir) const;
  // A template file parsed ahead (on another thread, while a scene is preloaded): its first
  // find() builds from this document instead of reading the file again.
  void offerParsed(std::string name, std::string file, Json document);
  // The template name of a template's object (root or inner), or nullptr for other objects.
  const std::string* templateNameOf(const GameObject& object) const;
  std::size_t size() const { return templates_.size(); }

 private:
  struct Template;
  AssetStore& assets_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  struct Parsed {
    std::string file;
    Json document;
  };
  std::map<std::string, Parsed, std::less<>> parsed_;  // offered, not yet built
};

// Builds every object of a parsed scene document into the world and makes them live.
void buildScene(const Json& document, const std::string& file, World& world,
                TemplateStore& templates, AssetStore& assets);

}  // namespace qm
