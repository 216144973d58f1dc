/*
 * Replays queued changes over a base set of values, which stays untouched. Each change runs
 * against an edit of its own, and its writes join the outcome only if it returns true, so later
 * changes build on kept results alone.
 */
#include "platform/prefs/pending_changes.h"

#include <utility>

namespace qm {

namespace {

// One change's view: what earlier changes and this one set, over the base.
class ReplayEdit final : public PrefsEdit {
 public:
  ReplayEdit(const StoreValues& base, const StoreValues& earlier)
      : base_(base), earlier_(earlier) {}
  int getInt(std::string_view key, int defaultValue) const override {
    // The newest value wins: this change's own writes, then earlier kept ones, then the base.
    if (auto it = set_.find(key); it != set_.end()) return it->second;
    if (auto it = earlier_.find(key); it != earlier_.end()) return it->second;
    auto it = base_.find(key);
    return it == base_.end() ? defaultValue : it->second;
  }
  void setInt(std::string_view key, int value) override { set_[std::string(key)] = value; }
  StoreValues& set() { return set_; }

 private:
  const StoreValues& base_;
  const StoreValues& earlier_;
  StoreValues set_;
};

}  // namespace

StoreChange setValue(std::string key, int value) {
  return [key = std::move(key), value](PrefsEdit& edit) {
    edit.setInt(key, value);
    return true;
  };
}

PendingChanges::Outcome PendingChanges::replay(const StoreValues& base) const {
  Outcome outcome;
  for (const StoreChange& change : changes_) {
    // With 100 in the base and two changes that each add 52, the second reads 152 and the outcome
    // ends at 204.
    ReplayEdit edit(base, outcome.set);
    outcome.lastKept = change(edit);
    // Cleared before the refusal check, so a refused last change leaves setLast empty.
    outcome.setLast.clear();
    if (!outcome.lastKept) continue;
    for (auto& [key, value] : edit.set()) outcome.set[key] = value;
    outcome.setLast = std::move(edit.set());
  }
  return outcome;
}

StoreValues PendingChanges::applied(const StoreValues& base) const {
  StoreValues values = base;
  if (changes_.empty()) return values;
  for (auto& [key, value] : replay(base).set) values[key] = value;
  return values;
}

}  // namespace qm
