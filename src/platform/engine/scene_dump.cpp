/*
 * Turns a running engine into one JSON document and can write it to a file. dumpEngine gathers the
 * scene name, clocks, objects, class statics and stored integers. Component fields and statics
 * write themselves through the class registry's field lists, and both share one reference writer,
 * so a pointer to an object looks the same wherever it appears.
 */
#include "platform/engine/scene_dump.h"

#include <fstream>

#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/utf8_text.h"
#include "platform/engine/engine.h"
#include "platform/render/screen_rect.h"
#include "platform/scene/scene_manager.h"

namespace qm {

namespace {

// Climbs the parents and puts each name in front: "Lamp" under "Room" under "House" gives
// "House/Room/Lamp". Siblings with equal names get equal paths, so a path is not a unique key.
std::string pathOf(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* at = object.transform().parent(); at; at = at->parent())
    path = at->gameObject().name() + "/" + path;
  return path;
}

// Writes a live object as a plain path string and a template as a JSON object, so a reader can
// tell the two apart by type.
class DumpReferences final : public ReferenceWriter {
 public:
  explicit DumpReferences(TemplateStore& templates) : templates_(templates) {}
  Json objectReference(const GameObject& object) const override {
    if (!object.isTemplate()) return pathOf(object);
    Json ref = Json::object();
    // A null result means the store has no name for this object, and its own name stands in.
    const std::string* name = templates_.templateNameOf(object);
    ref["template"] = name ? *name : object.name();
    // Only an object below a template's root needs a path; it starts with the root's name.
    if (object.transform().parent()) ref["path"] = pathOf(object);
    return ref;
  }

 private:
  TemplateStore& templates_;
};

Json vec(glm::vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json dumpObject(Engine& engine, const GameObject& object, const ReferenceWriter& refs) {
  Json j;
  j["path"] = pathOf(object);
  j["name"] = object.name();
  j["tag"] = object.tag();
  j["layer"] = object.layer();
  j["activeSelf"] = object.activeSelf();
  j["activeInHierarchy"] = object.activeInHierarchy();
  const Transform& t = object.transform();
  j["position"] = vec(t.position());
  j["rotation"] = vec(t.eulerAngles());
  j["scale"] = vec(t.lossyScale());
  j["localPosition"] = vec(t.localPosition());
  j["localRotation"] = vec(t.localEulerAngles());
  j["localScale"] = vec(t.localScale());
  // Pixels, origin bottom-left, through the camera that draws it: only for what is drawn.
  if (std::optional<Rect> rect = screenRectOf(engine, object))
    j["screenRect"] = Json::array({rect->min.x, rect->min.y, rect->max.x, rect->max.y});
  Json components = Json::array();
  for (const auto& component : object.components()) {
    Json c;
    const ClassInfo& info = component->classInfo();
    c["type"] = info.name;
    c["enabled"] = component->enabled();
    // Made an object explicitly, because a default Json is null and a component without declared
    // fields would otherwise dump null instead of {}.
    Json fields = Json::object();
    for (const auto& field : info.fields) fields[field->name()] = field->write(*component, refs);
    c["fields"] = std::move(fields);
    components.push_back(std::move(c));
  }
  j["components"] = std::move(components);
  return j;
}

// Every registered class's static members, by class name and field name.
Json dumpStatics(const ReferenceWriter& refs) {
  Json statics = Json::object();
  const TypeRegistry& registry = TypeRegistry::instance();
  for (const std::string& name : registry.names()) {
    const ClassInfo* info = registry.find(name);
    // Classes without static members are left out instead of being listed with empty objects.
    if (!info || info->statics.empty()) continue;
    Json fields = Json::object();
    for (const auto& field : info->statics) fields[field->name()] = field->write(refs);
    statics[info->name] = std::move(fields);
  }
  return statics;
}

}  // namespace

Json dumpEngine(Engine& engine) {
  DumpReferences refs(engine.scenes().templates());
  Json j;
  j["scene"] = engine.scenes().activeSceneName();
  j["frame"] = engine.clock().frameCount;
  j["time"] = engine.clock().time;
  j["unscaledTime"] = engine.clock().unscaledTime;
  j["timeScale"] = engine.clock().timeScale;
  Json objects = Json::array();
  // Objects already marked for destruction are still in the world's list until removals are
  // flushed, so they are filtered out here.
  for (const auto& object : engine.world().objects())
    if (!object->destroyRequested()) objects.push_back(dumpObject(engine, *object, refs));
  j["objects"] = std::move(objects);
  j["statics"] = dumpStatics(refs);
  Json progress = Json::object();
  // A stored key is whatever the file holds, not always valid text; JSON needs text.
  for (const auto& [key, value] : engine.storedValues()) progress[escapedUtf8(key)] = value;
  j["progress"] = std::move(progress);
  return j;
}

bool writeDumpFile(Engine& engine, const std::string& path) {
  // Opening truncates an existing file, so an earlier dump at this path is lost.
  std::ofstream out(path, std::ios::trunc);
  // Any text that is still not valid UTF-8 is replaced rather than ending the program.
  if (out) out << dumpEngine(engine).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  // One test covers both a file that did not open, for which no dump is built, and a write that
  // put the stream in a failed state.
  if (!out) {
    logLine("Cannot write the dump to " + path);
    return false;
  }
  return true;
}

}  // namespace qm
