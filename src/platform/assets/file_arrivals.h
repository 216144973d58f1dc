#pragma once
// Files under the data roots that are still on their way. A browser page downloads the game's
// data in stages and writes each file in as it arrives, so the game may start before some of
// its files exist. Paths are relative to the data roots ("textures/coin.png"). What a file on
// its way holds up: every scene load (what the menu shows, while the splash is up), background
// scene loads only (what a run needs, while the menu is up: Play waits on its loading screen), or
// nothing (music, which may start later than its screen). Empty on the desktop.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace qm {

enum class ArrivalHolds { Nothing, BackgroundLoads, EveryLoad };

class FileArrivals {
 public:
  void expect(std::string relativePath, ArrivalHolds holds);
  void arrived(std::string_view relativePath);

  bool arriving(std::string_view relativePath) const;
  // The file is on its way and some scene load waits for it.
  bool holdsSceneLoads(std::string_view relativePath) const;
  // Some file that background scene loads wait for is still on its way.
  bool holdingBackgroundLoads() const {
    return count(ArrivalHolds::BackgroundLoads) + count(ArrivalHolds::EveryLoad) > 0;
  }
  // Some file that every scene load waits for is still on its way.
  bool holdingEveryLoad() const { return count(ArrivalHolds::EveryLoad) > 0; }
  bool empty() const { return files_.empty(); }

 private:
  int count(ArrivalHolds holds) const { return counts_[static_cast<std::size_t>(holds)]; }
  int& count(ArrivalHolds holds) { return counts_[static_cast<std::size_t>(holds)]; }

  std::map<std::string, ArrivalHolds, std::less<>> files_;
  std::array<int, 3> counts_{0, 0, 0};  // files on their way, by what they hold up
};

}  // namespace qm
