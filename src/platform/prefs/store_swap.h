#pragma once
// Replacing the store file without a moment in which a kill loses progress. A new store, or the
// one that takes a damaged file's place, is built beside the store (path + ".fresh"), committed
// and fsync'd with every value it carries, then renamed to path + ".ready" (one step, after which
// it counts as complete), and only then put in the store's place: the damaged file is kept aside
// under another name and the ready one renamed over it. A kill at any moment leaves either the
// old file in place (and the fresh one is built again) or a ready file that the next opening
// moves in (finishInterruptedSwap).
#include <string>

#include "platform/prefs/pending_changes.h"

namespace qm {

// The name for a damaged store set aside: path + ".damaged-<unix time>", numbered on when taken.
std::string asidePathFor(const std::string& path);

// Builds the ready file holding `rows` (and the empty settings table). False with `error` when
// the folder takes no files (read-only, full).
bool buildReadyStore(const std::string& path, const StoreValues& rows, std::string& error);

// Moves the ready file into the store's place. When a damaged file (or a folder) is there, it is
// kept at `aside` first, with its log. When nothing is there and another copy of the game made a
// store meanwhile, theirs is kept and the ready file dropped.
bool moveReadyStoreIn(const std::string& path, const std::string& aside, std::string& error);

// Whether a ready file waits beside the store (a swap that a kill cut short).
bool readyStoreWaiting(const std::string& path);

}  // namespace qm
