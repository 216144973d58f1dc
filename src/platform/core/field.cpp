/*
 * Turns JSON references into GameObject pointers and back for the reference codecs; null stands
 * for an empty reference, while a name that resolves to nothing throws FieldError.
 */
#include "platform/core/field.h"

namespace qm {

GameObject* referenceTarget(const Json& value, ReferenceResolver& refs) {
  if (value.is_null()) return nullptr;
  if (value.is_string()) {
    auto path = value.get<std::string>();
    GameObject* object = refs.objectAt(path);
    if (!object) throw FieldError("no object at \"" + path + "\"");
    return object;
  }
  // Exactly one key is allowed: {"template": "A", "x": 1} has size 2 and falls through to the
  // final throw.
  if (value.is_object() && value.size() == 1 && value.contains("template") &&
      value["template"].is_string()) {
    auto name = value["template"].get<std::string>();
    GameObject* object = refs.templateNamed(name);
    if (!object) throw FieldError("no template named \"" + name + "\"");
    return object;
  }
  throw FieldError("expected an object path, {\"template\": NAME} or null");
}

Json writeObjectReference(const GameObject* object, const ReferenceWriter& writer) {
  return object ? writer.objectReference(*object) : Json(nullptr);
}

}  // namespace qm
