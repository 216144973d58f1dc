#pragma once
// Puts environment variables back as it found them (set to their old value, or unset) when it
// goes out of scope. The environment is the whole process's and every program a later test
// starts inherits it: opening an offscreen window sets SDL_VIDEODRIVER, and a game run from a
// later test would then draw offscreen at the driver's size instead of in its window.
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

class EnvironmentGuard {
 public:
  EnvironmentGuard(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// What opening a window sets for the process (the driver, and Mesa's thread count).
inline EnvironmentGuard windowEnvironmentGuard() { return {"SDL_VIDEODRIVER", "LP_NUM_THREADS"}; }

}  // namespace qm::test
