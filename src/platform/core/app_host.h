#pragma once
// What the game may ask of the app around it: quit, open a link, keep the screen awake.
// The window back end talks to SDL; the headless one only records and logs.
#include <string>

namespace qm {

class AppHost {
 public:
  virtual ~AppHost() = default;
  virtual void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  virtual void openUrl(const std::string& url);
  virtual void setKeepScreenOn(bool on) { keepScreenOn_ = on; }
  bool keepScreenOn() const { return keepScreenOn_; }

 private:
  bool quitRequested_ = false;
  bool keepScreenOn_ = false;
};

class Application {
 public:
  static void Quit();
  static void OpenURL(const std::string& url);
  static void setKeepScreenOn(bool on);
};

}  // namespace qm
