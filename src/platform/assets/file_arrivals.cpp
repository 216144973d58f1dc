/*
 * Keeps the awaited paths and a tally for each kind of hold in step, so the header's holding
 * questions need no walk through the map.
 */
#include "platform/assets/file_arrivals.h"

namespace qm {

void FileArrivals::expect(std::string relativePath, ArrivalHolds holds) {
  auto [at, added] = files_.try_emplace(std::move(relativePath), holds);
  // A path expected again changes its hold: from BackgroundLoads to EveryLoad, the tallies go from
  // 1 and 0 to 0 and 1.
  if (!added) {
    --count(at->second);
    at->second = holds;
  }
  ++count(holds);
}

void FileArrivals::arrived(std::string_view relativePath) {
  auto at = files_.find(relativePath);
  if (at == files_.end()) return;
  --count(at->second);
  files_.erase(at);
}

bool FileArrivals::arriving(std::string_view relativePath) const {
  return files_.find(relativePath) != files_.end();
}

bool FileArrivals::holdsSceneLoads(std::string_view relativePath) const {
  auto at = files_.find(relativePath);
  return at != files_.end() && at->second != ArrivalHolds::Nothing;
}

}  // namespace qm
