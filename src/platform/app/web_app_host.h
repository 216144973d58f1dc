#pragma once
// The app around the game in a browser page. A page cannot close itself, so quitting tells the
// page (which leaves it when the quit came from the browser's Back) and goes back to the game's
// first scene instead of leaving a dead page; links open in a new tab (http and https only);
// keeping the screen awake asks the browser for a screen wake lock where it has one.
#include <string>
#include <utility>

#include "platform/core/app_host.h"

namespace qm {

class WebAppHost final : public AppHost {
 public:
  explicit WebAppHost(std::string quitScene) : quitScene_(std::move(quitScene)) {}

  void quit() override;
  void openUrl(const std::string& url) override;
  void setKeepScreenOn(bool on) override;

 private:
  std::string quitScene_;  // where quitting goes back to
};

// Whether `url` may be opened from the page: only plain web links, never a script URL or a
// local file.
bool isWebLink(const std::string& url);

}  // namespace qm
