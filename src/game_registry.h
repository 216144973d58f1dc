#pragma once
// Registers every game behaviour class so that scene files can name it. Adding a behaviour means
// adding one line to game_registry.cpp.
#include "platform/app/app_config.h"

namespace qm {
void registerGameTypes();
// The game's names the app starts it by: the first scene, and the bot --autoplay attaches.
AppConfig gameAppConfig();
}  // namespace qm
