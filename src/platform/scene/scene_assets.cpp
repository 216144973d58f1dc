/*
 * Walks the JSON of a scene or template and collects the asset and template names its components
 * mention, without creating objects. For a scene, a first pass gathers the cameras' view
 * rectangles, and a second pass visits the objects and skips subtrees that lie outside all of
 * them. Field declarations from the TypeRegistry decide which strings are asset names and of what
 * kind, so the component classes must be registered beforehand.
 */
#include "platform/scene/scene_assets.h"

#include <cmath>
#include <glm/glm.hpp>
#include <set>
#include <utility>

#include "platform/core/class_info.h"

namespace qm {

namespace {

// Anything but an array that starts with two numbers counts as no offset, which puts the object at
// its parent's position. A third element is ignored because coverage is tested in x and y only.
glm::vec2 positionOf(const Json& object) {
  auto position = object.find("position");
  if (position == object.end() || !position->is_array() || position->size() < 2 ||
      !(*position)[0].is_number() || !(*position)[1].is_number())
    return glm::vec2(0.0f);
  return {(*position)[0].get<float>(), (*position)[1].get<float>()};
}

// Where the scene's cameras look at its start, each grown by a view's height on every side: the
// widest screen (21:9) shows orthographicSize * 21 / 9 either side of a camera's centre.
class Sights {
 public:
  explicit Sights(const Json& objects) {
    for (const Json& object : objects) find(object, glm::vec2(0.0f));
  }
  // True when there is no camera to tell.
  bool covers(glm::vec2 at) const {
    if (rects_.empty()) return true;
    for (const Rect& r : rects_)
      if (std::abs(at.x - r.centre.x) <= r.half.x && std::abs(at.y - r.centre.y) <= r.half.y)
        return true;
    return false;
  }

 private:
  struct Rect {
    glm::vec2 centre, half;
  };
  // Positions add up down the tree without rotation or scale. ReferenceWalk::object sums them the
  // same way, so both passes compare like with like.
  void find(const Json& j, glm::vec2 parent) {
    if (!j.is_object()) return;
    const glm::vec2 at = parent + positionOf(j);
    if (auto components = j.find("components"); components != j.end() && components->is_array())
      for (const Json& c : *components) {
        if (!c.is_object() || c.value("type", Json()) != "Camera") continue;
        auto size = c.find("orthographicSize");
        const float half = size != c.end() && size->is_number() ? size->get<float>() : 5.0f;
        // A size of 5 gives half extents of 11.67 + 10 = 21.67 across and 5 + 10 = 15 up. With the
        // camera at the origin, an object at (20, 0) is covered and one at (0, 16) is not.
        rects_.push_back(Rect{at, glm::vec2(half * 21.0f / 9.0f, half) + 2.0f * half});
      }
    if (auto children = j.find("children"); children != j.end() && children->is_array())
      for (const Json& c : *children) find(c, at);
  }
  std::vector<Rect> rects_;
};

class ReferenceWalk {
 public:
  FileReferences found;
  const Sights* sights = nullptr;  // objects outside them are left out, with their children

  void object(const Json& j, glm::vec2 parent = glm::vec2(0.0f)) {
    if (!j.is_object()) return;
    const glm::vec2 at = parent + positionOf(j);
    // Returning here also drops the children, even one whose own offset would bring it back into
    // view.
    if (sights && !sights->covers(at)) return;
    if (auto components = j.find("components"); components != j.end() && components->is_array())
      for (const Json& c : *components) component(c);
    if (auto children = j.find("children"); children != j.end() && children->is_array())
      for (const Json& c : *children) object(c, at);
  }

 private:
  void component(const Json& j) {
    if (!j.is_object()) return;
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return;
    const ClassInfo* info = TypeRegistry::instance().find(type->get_ref<const std::string&>());
    if (!info) return;
    for (const auto& [key, value] : j.items()) {
      // Runs before the field lookup, so a template named under a key the class does not declare
      // is still collected.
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
      // Only an object whose single key is "template" is a reference; one with more keys is passed
      // over and not searched inside.
      auto name = value.find("template");
      if (name != value.end() && name->is_string() &&
          seenTemplates_.insert(name->get_ref<const std::string&>()).second)
        found.templates.push_back(name->get<std::string>());
    }
  }

  void asset(std::string_view kind, const std::string& name) {
    AssetName named{std::string(kind), name};
    // The set takes copies of the strings, which leaves named intact to be moved into the list.
    // Names already in the set are dropped, so the list keeps the order of first mention.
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
    if (!objects->is_array()) return {};
    // All cameras must be known before the walk starts, since one listed last may cover the first
    // object.
    const Sights sights(*objects);
    walk.sights = &sights;
    for (const Json& object : *objects) walk.object(object);
  } else {
    // A document without an "objects" key is taken as a template; sights stays null, so nothing is
    // left out by position.
    walk.object(document);
  }
  // The explicit move is needed because a member of a local variable would otherwise be copied on
  // return.
  return std::move(walk.found);
}

}  // namespace qm
