#pragma once
// The values of the settings store as one change sees them: reads give what is stored right
// now (or what this change already set), writes are kept until the change is committed. Handed
// to the callback of SettingsStore::update (and PlayerPrefs::Update), which is one transaction:
// no other copy of the game writes between its reads and its writes.
#include <string_view>

namespace qm {

class PrefsEdit {
 public:
  virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;

 protected:
  ~PrefsEdit() = default;
};

}  // namespace qm
