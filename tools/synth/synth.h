#pragma once
// Renders a Program to mono samples in -1..1 at the program's sample rate. Deterministic: the
// same program always gives the same samples.
#include <vector>

#include "sfx_program.h"

namespace qm::synth {

std::vector<float> render(const Program& program);

// Seconds until the last voice has faded out (before any loop wrap).
double naturalLength(const Program& program);

}  // namespace qm::synth
