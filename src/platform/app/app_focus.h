#pragma once
// Whether the player is with the app: the window has the focus and the app is in the
// foreground. The window back end reports changes; systems that must react (sound pauses while
// the player is away) listen. Main thread only. Headless runs never lose the focus.
#include <functional>
#include <vector>

namespace qm {

class AppFocus {
 public:
  using Listener = std::function<void(bool focused)>;

  AppFocus() = default;
  AppFocus(const AppFocus&) = delete;
  AppFocus& operator=(const AppFocus&) = delete;

  // Listeners are called in the order added, once per real change.
  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  // Reports the current state; repeats of the same state are dropped.
  void report(bool focused);
  bool focused() const { return focused_; }

 private:
  std::vector<Listener> listeners_;
  bool focused_ = true;
};

}  // namespace qm
