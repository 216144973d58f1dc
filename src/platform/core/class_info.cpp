/*
 * Looks up classes, fields and operations by name, giving null for an unknown one. The pointers
 * lead into the descriptions themselves, so nothing is copied.
 */
#include "platform/core/class_info.h"

#include "platform/core/log.h"

namespace qm {

const FieldBase* ClassInfo::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f->name() == fieldName) return f.get();
  return nullptr;
}

const Op* ClassInfo::op(std::string_view opName) const {
  auto found = ops.find(opName);
  return found == ops.end() ? nullptr : &found->second;
}

void logBadOpArgument(std::string_view className, std::string_view opName) {
  logLine(std::string(className) + "." + std::string(opName) +
          " was given an argument it cannot take");
}

// Built on first call, so it is ready even for code that registers classes during static
// initialization.
TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

// Stores the address, so info must outlive the registry's use of it; a repeated name replaces the
// earlier entry.
void TypeRegistry::add(const ClassInfo& info) { classes_[info.name] = &info; }

const ClassInfo* TypeRegistry::find(std::string_view name) const {
  auto found = classes_.find(name);
  return found == classes_.end() ? nullptr : found->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : classes_) out.push_back(name);
  return out;
}

}  // namespace qm
