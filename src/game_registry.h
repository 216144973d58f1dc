#pragma once
// Registers every game behaviour class so that scene files can name it. Adding a behaviour means
// adding one line to game_registry.cpp.
namespace qm {
void registerGameTypes();
}
