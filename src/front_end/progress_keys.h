#pragma once
// Everything the game remembers between launches: eight integers in the settings store, read
// when needed and written the moment they change (no copies, no save file). Each key has the
// value an absent key reads as; a few readers deliberately use another default, and say so.
//
//   TotalCoins        coins in the wallet                          absent: 0
//   bestDistance      best finished-run distance, whole units      absent: 0
//   ShieldCount       shields owned, spent one per use in a run    absent: 0
//   MagnetCount       magnet level 0..4 (a magnet lasts 15 + level s)  absent: 0
//   Gun2..5BulletCount  ammunition level; the first purchase stores 2, the top is 5
//                     (guns 2-4: 10 x level rounds a pickup, 10 below level 1;
//                      gun 5: the laser stays on level + 1.5 s)  absent: 0
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

namespace qm::progress {

inline constexpr std::string_view kTotalCoins = "TotalCoins";
inline constexpr std::string_view kBestDistance = "bestDistance";
inline constexpr std::string_view kShieldCount = "ShieldCount";
inline constexpr std::string_view kMagnetCount = "MagnetCount";
inline constexpr std::string_view kGun2BulletCount = "Gun2BulletCount";
inline constexpr std::string_view kGun3BulletCount = "Gun3BulletCount";
inline constexpr std::string_view kGun4BulletCount = "Gun4BulletCount";
inline constexpr std::string_view kGun5BulletCount = "Gun5BulletCount";

// What an absent key reads as, for every key.
inline constexpr int kAbsent = 0;

// The highest magnet level the store sells; at this level or above it refuses.
inline constexpr int kMagnetTopLevel = 4;
// The ammunition level at which the store stops selling (only this exact value stops it).
inline constexpr int kAmmoTopLevel = 5;
// The level an absent ammunition key is raised from, so the first purchase stores 2.
inline constexpr int kAmmoPurchaseBase = 1;
// Spending a stored shield in a run takes it from this when the key is absent.
inline constexpr int kShieldSpendBase = 1;

struct Entry {
  std::string_view key;
  int absentValue;
};

inline constexpr std::array<Entry, 8> kAll{{
    {kTotalCoins, kAbsent},
    {kBestDistance, kAbsent},
    {kShieldCount, kAbsent},
    {kMagnetCount, kAbsent},
    {kGun2BulletCount, kAbsent},
    {kGun3BulletCount, kAbsent},
    {kGun4BulletCount, kAbsent},
    {kGun5BulletCount, kAbsent},
}};

// Whole-number arithmetic on stored values wraps at 32 bits instead of being undefined, so an
// odd value found in the store never makes the game misbehave.
inline int wrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

// The wallet's sums stop at the ends of the 32-bit range instead of wrapping, so a huge
// balance never turns into a debt.
inline int saturatingAdd(int a, int b) {
  return static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{a} + std::int64_t{b}, INT_MIN, INT_MAX));
}

}  // namespace qm::progress
