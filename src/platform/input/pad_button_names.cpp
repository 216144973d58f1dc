/*
 * Translates controller buttons to their text names and back. The main table is indexed by the
 * numeric value of PadButton, so its order must match the enum. The aliases are only read, never
 * given out as a button's name.
 */
#include "platform/input/pad_button_names.h"

#include <array>
#include <utility>

namespace qm {

namespace {

// In the order of PadButton, which is SDL's order.
constexpr std::array<std::string_view, kPadButtonCount> kNames = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};

constexpr std::array<std::pair<std::string_view, PadButton>, 4> kAliases = {{
    {"dpad_up", PadButton::DpadUp},
    {"dpad_down", PadButton::DpadDown},
    {"dpad_left", PadButton::DpadLeft},
    {"dpad_right", PadButton::DpadRight},
}};

}  // namespace

// There is no range check: the value is used directly as an index.
std::string_view padButtonName(PadButton button) {
  return kNames[static_cast<std::size_t>(button)];
}

// A match's index is the enum value: "back" stands at index 4 and gives the PadButton numbered 4.
std::optional<PadButton> padButtonNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<PadButton>(i);
  for (const auto& [alias, button] : kAliases)
    if (alias == name) return button;
  return std::nullopt;
}

}  // namespace qm
