#pragma once
// What the game may ask of the app around it: quit, open a link, keep the screen awake, and
// which edges of the screen may be hidden. The window back end talks to SDL; the headless one
// only records and logs.
#include <string>

namespace qm {

// How far in from each edge of the screen the part that is surely seen and touchable begins, in
// pixels: a camera cut-out, rounded corners or a home bar. Zero on a plain desktop window.
struct SafeAreaInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

class AppHost {
 public:
  virtual ~AppHost() = default;
  virtual void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  virtual void openUrl(const std::string& url);
  virtual void setKeepScreenOn(bool on) { keepScreenOn_ = on; }
  bool keepScreenOn() const { return keepScreenOn_; }
  // Set by whoever knows them: --safe-area, or a back end that reads the platform's insets (a
  // browser's env(safe-area-inset-*), a phone's cut-out); may change while the app runs.
  void setSafeAreaInsets(SafeAreaInsets insets) { safeArea_ = insets; }
  SafeAreaInsets safeAreaInsets() const { return safeArea_; }

 private:
  bool quitRequested_ = false;
  bool keepScreenOn_ = false;
  SafeAreaInsets safeArea_;
};

class Application {
 public:
  static void Quit();
  static void OpenURL(const std::string& url);
  static void setKeepScreenOn(bool on);
};

}  // namespace qm
