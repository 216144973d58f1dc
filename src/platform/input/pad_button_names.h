#pragma once
// The names of game-controller buttons in text (input scripts, log lines): SDL's own names for
// them ("a", "start", "dpup", "leftshoulder", ...), with "dpad_up", "dpad_down", "dpad_left" and
// "dpad_right" read as the d-pad's four.
#include <optional>
#include <string_view>

#include "platform/input/input.h"

namespace qm {

// SDL's name of the button.
std::string_view padButtonName(PadButton button);
// The button a name stands for, exactly as spelt (SDL's names are lower case).
std::optional<PadButton> padButtonNamed(std::string_view name);

}  // namespace qm
