#pragma once
// The game's command line and main loop: parses the arguments, starts the engine in the game's
// first scene (or --scene), runs frames until quit or --frames, then writes --dump and --stats.
// Returns the process exit status: 0, or 2 for bad arguments, a bad input script or bad scene data.
#include "platform/app/app_config.h"

namespace qm {
int appMain(int argc, char** argv, const AppConfig& game);
}
