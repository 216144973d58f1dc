#pragma once
// The changes a session made that are not on disk yet, kept as changes rather than as the values
// they produced: coins banked stay "add 52", a best reached stays "raise to 231". When the store
// can be written again they run once more, in order, against what the file holds then, so that
// progress the session never read (a wallet it could not open, coins another copy banked
// meanwhile) is added to instead of overwritten.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/prefs_edit.h"

namespace qm {

using StoreValues = std::map<std::string, int, std::less<>>;

// A read-modify-write of the store. It may run more than once (now, and again when a failed
// write is retried), so it reads and writes only through the edit and captures by value.
using StoreChange = std::function<bool(PrefsEdit&)>;

// A change that sets `key` to `value` outright.
StoreChange setValue(std::string key, int value);

class PendingChanges {
 public:
  struct Outcome {
    StoreValues set;      // every key the kept changes set, with its final value
    StoreValues setLast;  // what the last change alone set
    bool lastKept = false;
  };

  void add(StoreChange change) { changes_.push_back(std::move(change)); }
  void dropLast() { changes_.pop_back(); }
  void clear() { changes_.clear(); }
  bool empty() const { return changes_.empty(); }
  std::size_t size() const { return changes_.size(); }

  // Runs every change, in order, over `base`; a change that refuses leaves nothing.
  Outcome replay(const StoreValues& base) const;
  // `base` with what the changes set over it.
  StoreValues applied(const StoreValues& base) const;

 private:
  std::vector<StoreChange> changes_;
};

}  // namespace qm
