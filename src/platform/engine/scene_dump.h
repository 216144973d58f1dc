#pragma once
// The whole state of a running game as JSON, for --dump and for tests: the scene, the clocks,
// every object (path, transform, active state) with every component's declared fields, the
// classes' static fields ("statics": {"ClassName": {"field": value}}), and the stored progress.
#include "platform/core/field.h"

namespace qm {

class Engine;

Json dumpEngine(Engine& engine);
// Writes the dump to a file; false (and a log line) when it cannot.
bool writeDumpFile(Engine& engine, const std::string& path);

}  // namespace qm
