#pragma once
// The exact names of the run interface's button objects: a press or release is routed by the
// name of the object whose collider the interface camera hit.
#include <string_view>

namespace qm::hud_buttons {

inline constexpr std::string_view kPause = "pauseBtn";
inline constexpr std::string_view kResume = "resumeBtn";
// The pause menu's and the score card's buttons share these two names.
inline constexpr std::string_view kTryAgain = "TryAgainBtn";
inline constexpr std::string_view kHome = "HomeBtn";
inline constexpr std::string_view kShield = "ShiledPickUp";
inline constexpr std::string_view kJump = "JumpButton";
inline constexpr std::string_view kAttack = "AttackButton";

}  // namespace qm::hud_buttons
