#pragma once
// What the game asks SDL for before it makes its window: a GL ES 3.0 context, double-buffered,
// 8 bits a colour channel and no depth buffer (the game draws in painter's order), on a
// resizable, high-DPI-aware GL window. The start-up bench opens its bare window through the same
// calls, so that both take the same GLX or EGL path and get the same visual.
#include <cstdint>

namespace qm {

// Sets SDL's GL attributes for the next window. SDL's video subsystem must be up.
void requestGlEsContext();

// The SDL_WindowFlags of a window the context can be made on (before any full-screen flag).
std::uint32_t glWindowFlags();

}  // namespace qm
