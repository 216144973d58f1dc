/*
 * Keeps a map of files still on their way and, beside it, a count of those that hold scene loads,
 * so holdingSceneLoads() needs no walk.
 */
#include "platform/scene/file_arrivals.h"

namespace qm {

void FileArrivals::expect(std::string relativePath, bool holdsSceneLoads) {
  auto [at, added] = files_.try_emplace(std::move(relativePath), holdsSceneLoads);
  if (!added) {
    if (at->second == holdsSceneLoads) return;
    // Expected again with the other flag: the old share leaves the count here and the new one
    // joins below.
    holding_ -= at->second ? 1 : 0;
    at->second = holdsSceneLoads;
  }
  holding_ += holdsSceneLoads ? 1 : 0;
}

void FileArrivals::arrived(std::string_view relativePath) {
  auto at = files_.find(relativePath);
  if (at == files_.end()) return;
  holding_ -= at->second ? 1 : 0;
  files_.erase(at);
}

bool FileArrivals::arriving(std::string_view relativePath) const {
  return files_.find(relativePath) != files_.end();
}

bool FileArrivals::holdsSceneLoads(std::string_view relativePath) const {
  auto at = files_.find(relativePath);
  return at != files_.end() && at->second;
}

}  // namespace qm
