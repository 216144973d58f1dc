#pragma once
// Files under the data roots that are still on their way. A browser page downloads the game's
// data in stages and writes each file in as it arrives, so the game may start before some of
// its files exist. Paths are relative to the data roots ("textures/coin.png"). A file that holds
// scene loads keeps every background scene load waiting until it is in; one that does not
// (music, which may start later than its screen) never holds anything up. Empty on the desktop.
#include <map>
#include <string>
#include <string_view>

namespace qm {

class FileArrivals {
 public:
  void expect(std::string relativePath, bool holdsSceneLoads);
  void arrived(std::string_view relativePath);

  bool arriving(std::string_view relativePath) const;
  bool holdsSceneLoads(std::string_view relativePath) const;
  // Some file that scene loads wait for is still on its way.
  bool holdingSceneLoads() const { return holding_ > 0; }
  bool empty() const { return files_.empty(); }

 private:
  std::map<std::string, bool, std::less<>> files_;  // path -> holds scene loads
  int holding_ = 0;
};

}  // namespace qm
