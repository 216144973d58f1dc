#pragma once
// Names the game recognises objects by. Kinds of objects are recognised by a case-sensitive
// substring test on the other object's name (so spawned copies, named "Coin(Clone)", still
// match); buttons and a few scene objects by their exact name.
#include <string_view>

namespace qm::names {

// Substrings of object names.
inline constexpr std::string_view kCoin = "Coin";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kZapper = "Zapper";
inline constexpr std::string_view kGun2 = "Gun2";
inline constexpr std::string_view kGun3 = "Gun3";
inline constexpr std::string_view kGun4 = "Gun4";
inline constexpr std::string_view kGun5 = "Gun5";
inline constexpr std::string_view kMagnetPickUp = "MagnetPickUp";
inline constexpr std::string_view kShieldPickUp = "ShiledPickUp";
inline constexpr std::string_view kCreateNewBlockTrigger = "CreateNewBlockTrigger";
inline constexpr std::string_view kPlayerEntranceTrigger = "PlayerEntranceTrigger";
inline constexpr std::string_view kGameOverCollider = "GameOverCollider";
inline constexpr std::string_view kPlatform = "platfrom";
inline constexpr std::string_view kLimits = "limits";
inline constexpr std::string_view kLaserGun5 = "laser_gun5";
inline constexpr std::string_view kType3 = "Type3";
inline constexpr std::string_view kType5 = "Type5";
inline constexpr std::string_view kPlat = "plat";

// Exact names of scene objects looked up by name.
inline constexpr std::string_view kWorldBackground = "worldBackground";
inline constexpr std::string_view kBgSound = "BgSound";
inline constexpr std::string_view kMainCamera = "Main Camera";

// The player's tag, and names the game gives objects.
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kUsed = "used";
inline constexpr std::string_view kDead = "Dead";

// True when `name` contains `kind` (the way every kind test above is made).
inline bool nameHas(std::string_view name, std::string_view kind) {
  return name.find(kind) != std::string_view::npos;
}

}  // namespace qm::names
