#pragma once
// The one place where the engine's own component classes are registered for scene files and its
// standard subsystems (physics, tweens, visibility, ...) are installed in a new engine. It stands
// above them all: each system is handed the parts of the engine it works with when it is made
// (the asset store its loaders go in, the runtime), and none of them sees the Engine.
namespace qm {

class Engine;

// Registers every engine component class with the TypeRegistry (idempotent).
void registerEngineTypes();
// Adds the standard subsystems to a new engine, in frame order.
void installEngineSubsystems(Engine& engine);

}  // namespace qm
